#include "support/YuvModel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kernels/yuv/Yuy2ToRgb32.h"

namespace {

// A sum in 1/64 units, shifted arithmetically and saturated to a byte.
BYTE SaturateShifted(int sum)
{
    return static_cast<BYTE>(std::clamp(sum >> 6, 0, 255));
}

// One lane of a table entry: factor x 64 x value plus one half, truncated toward zero.
int EntryLane(double factor, int value)
{
    return static_cast<int>(factor * 64 * value + 0.5);
}

int RoundingAverage(int a, int b)
{
    return (a + b + 1) >> 1;
}

int Log2Of(int n)
{
    int log = 0;
    while ((1 << log) < n)
        ++log;
    return log;
}

void StorePixel(BYTE* out, const RgbBytes& rgb)
{
    out[0] = rgb.blue;
    out[1] = rgb.green;
    out[2] = rgb.red;
    out[3] = 0;
}

bool IsFieldMode(const Yuy2ToRgb32KernelCase& kernelCase, int rows)
{
    return kernelCase.fieldDivisor != 0 && (rows == 480 / kernelCase.fieldDivisor || rows == 576 / kernelCase.fieldDivisor);
}

// The rows of destination row r's block that the kernel reads, in reading order.
std::vector<const BYTE*> BlockRowsRead(const Yuy2ToRgb32KernelCase& kernelCase, const BYTE* src, int srcPitch, int height, int r)
{
    const int rows = std::abs(height);
    const bool field = IsFieldMode(kernelCase, rows);
    const int count = kernelCase.kind == KernelKind::PointSampling ? 1 : field ? std::max(kernelCase.vf / 2, 1) : kernelCase.vf;
    const int step = field ? 2 : 1;
    std::vector<const BYTE*> result;
    for (int k = 0; k < count; ++k) {
        const int index = r * kernelCase.vf + k * step;
        const int row = height < 0 ? kernelCase.vf * rows - 1 - index : index;
        result.push_back(src + static_cast<ptrdiff_t>(srcPitch) * row);
    }
    return result;
}

YuvPair ScalarPair(const Yuy2ToRgb32KernelCase& kernelCase, const std::vector<const BYTE*>& rows, ptrdiff_t offset)
{
    const int hf = kernelCase.hf;
    if (kernelCase.kind == KernelKind::PointSampling) {
        const BYTE* b = rows[0] + offset;
        return {b[0], b[2 * hf], b[1], b[3]};
    }
    int y0 = 0, y1 = 0, u = 0, v = 0;
    for (const BYTE* row : rows) {
        const BYTE* b = row + offset;
        for (int i = 0; i < hf; ++i) {
            y0 += b[2 * i];
            y1 += b[2 * (hf + i)];
            u += b[4 * i + 1];
            v += b[4 * i + 3];
        }
    }
    const int shift = Log2Of(hf * static_cast<int>(rows.size()));
    return {y0 >> shift, y1 >> shift, u >> shift, v >> shift};
}

YuvPair SimdPair(const Yuy2ToRgb32KernelCase& kernelCase, const std::vector<const BYTE*>& rows, ptrdiff_t offset)
{
    const int blockBytes = 4 * kernelCase.hf;
    std::vector<int> folded(rows[0] + offset, rows[0] + offset + blockBytes);
    for (size_t k = 1; k < rows.size(); ++k)
        for (int i = 0; i < blockBytes; ++i)
            folded[i] = RoundingAverage(folded[i], rows[k][offset + i]);

    int hf = kernelCase.hf;
    if (kernelCase.kind == KernelKind::Mmx && hf == 8) {
        // Each 8-pixel half averaged with itself four pixels on.
        std::vector<int> halves;
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 8; ++i)
                halves.push_back(RoundingAverage(folded[16 * half + i], folded[16 * half + i + 8]));
        folded = halves;
        hf = 4;
    }
    int y0 = 0, y1 = 0, u = 0, v = 0;
    for (int i = 0; i < hf; ++i) {
        y0 += folded[2 * i];
        y1 += folded[2 * (hf + i)];
        u += folded[4 * i + 1];
        v += folded[4 * i + 3];
    }
    const int shift = Log2Of(hf);
    return {y0 >> shift, y1 >> shift, u >> shift, v >> shift};
}

#define KERNEL_CASE(name, kind, hf, vf, field, group, leftover) {#name, &name, KernelKind::kind, hf, vf, field, group, leftover}

// One 128-bit tier: the same groups, field heights and partners in SSE2, SSE3 and SSSE3.
#define WIDE_SPECS(tier)                                                                                          \
    KERNEL_CASE(Yuy2ToRgb32_Half_##tier, Wide, 2, 2, 2, 8, "Yuy2ToRgb32_Half"),                                          \
        KERNEL_CASE(Yuy2ToRgb32_Quarter_##tier, Wide, 4, 4, 4, 8, "Yuy2ToRgb32_Quarter"),                                \
        KERNEL_CASE(Yuy2ToRgb32_HalfH_##tier, Wide, 2, 1, 0, 8, "Yuy2ToRgb32_HalfH"),                                    \
        KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV_##tier, Wide, 4, 2, 2, 8, "Yuy2ToRgb32_QuarterHHalfV"),                    \
        KERNEL_CASE(Yuy2ToRgb32_Eighth_##tier, Wide, 8, 8, 8, 4, "Yuy2ToRgb32_Eighth"),                                  \
        KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV_##tier, Wide, 8, 4, 4, 4, "Yuy2ToRgb32_EighthHQuarterV")

const std::vector<Yuy2ToRgb32KernelCase> kSpecs = {
    KERNEL_CASE(Yuy2ToRgb32_1x1, PointSampling, 1, 1, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Half_Drop, PointSampling, 2, 2, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Quarter_Drop, PointSampling, 4, 4, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfH_Drop, PointSampling, 2, 1, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV_Drop, PointSampling, 4, 2, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_Drop, PointSampling, 1, 2, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Eighth_Drop, PointSampling, 8, 8, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV_Drop, PointSampling, 8, 4, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Half, BoxAverage, 2, 2, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Quarter, BoxAverage, 4, 4, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfH, BoxAverage, 2, 1, 0, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV, BoxAverage, 4, 2, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfV, BoxAverage, 1, 2, 2, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_Eighth, BoxAverage, 8, 8, 8, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV, BoxAverage, 8, 4, 4, 0, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_1x1_MMX, Mmx, 1, 1, 0, 4, "Yuy2ToRgb32_1x1"),
    KERNEL_CASE(Yuy2ToRgb32_Half_MMX, Mmx, 2, 2, 2, 4, "Yuy2ToRgb32_Half"),
    KERNEL_CASE(Yuy2ToRgb32_Quarter_MMX, Mmx, 4, 4, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfH_MMX, Mmx, 2, 1, 0, 4, "Yuy2ToRgb32_HalfH"),
    KERNEL_CASE(Yuy2ToRgb32_QuarterHHalfV_MMX, Mmx, 4, 2, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_MMX, Mmx, 1, 2, 2, 4, "Yuy2ToRgb32_HalfV"),
    KERNEL_CASE(Yuy2ToRgb32_Eighth_MMX, Mmx, 8, 8, 8, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_EighthHQuarterV_MMX, Mmx, 8, 4, 4, 2, nullptr),
    KERNEL_CASE(Yuy2ToRgb32_1x1_SSE2, Wide, 1, 1, 0, 16, "Yuy2ToRgb32_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_SSE2, Wide, 1, 2, 2, 8, "Yuy2ToRgb32_HalfV"),
    WIDE_SPECS(SSE2),
    KERNEL_CASE(Yuy2ToRgb32_1x1_SSE3, Wide, 1, 1, 0, 16, "Yuy2ToRgb32_1x1_MMX"),
    KERNEL_CASE(Yuy2ToRgb32_HalfV_SSE3, Wide, 1, 2, 2, 8, "Yuy2ToRgb32_HalfV"),
    WIDE_SPECS(SSE3),
    WIDE_SPECS(SSSE3),
};

} // namespace

RgbBytes TableConversionModel(int y, int u, int v)
{
    const int luma = EntryLane(1.164, std::clamp(y, 16, 235) - 16);
    const int cu = std::clamp(u, 16, 240) - 128;
    const int cv = std::clamp(v, 16, 240) - 128;
    RgbBytes rgb;
    rgb.blue = SaturateShifted(luma + EntryLane(2.018, cu));
    rgb.green = SaturateShifted(luma + EntryLane(-0.391, cu) + EntryLane(-0.813, cv));
    rgb.red = SaturateShifted(luma + EntryLane(1.596, cv));
    return rgb;
}

RgbBytes SimdFormulaModel(int y, int u, int v)
{
    const int16_t luma = static_cast<int16_t>(std::max(y - 16, 0) * 74);
    const int cu = u - 128;
    const int cv = v - 128;
    RgbBytes rgb;
    rgb.blue = SaturateShifted(static_cast<int16_t>(luma + 129 * cu));
    rgb.green = SaturateShifted(static_cast<int16_t>(luma - 25 * cu - 52 * cv));
    rgb.red = SaturateShifted(static_cast<int16_t>(luma + 102 * cv));
    return rgb;
}

const std::vector<Yuy2ToRgb32KernelCase>& Yuy2ToRgb32KernelCases()
{
    return kSpecs;
}

const Yuy2ToRgb32KernelCase& FindYuy2ToRgb32KernelCase(const char* name)
{
    for (const Yuy2ToRgb32KernelCase& kernelCase : kSpecs) {
        if (std::strcmp(kernelCase.name, name) == 0)
            return kernelCase;
    }
    throw std::invalid_argument(name);
}

void ModelYuy2ToRgb32(const Yuy2ToRgb32KernelCase& kernelCase, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                      int dstPitch)
{
    const bool simd = kernelCase.kind == KernelKind::Mmx || kernelCase.kind == KernelKind::Wide;
    const int groupColumns = simd ? width / kernelCase.group * kernelCase.group : width;
    for (int r = 0; r < std::abs(height); ++r) {
        const std::vector<const BYTE*> rows = BlockRowsRead(kernelCase, src, srcPitch, height, r);
        for (int j = 0; j < groupColumns / 2; ++j) {
            const ptrdiff_t offset = 4 * kernelCase.hf * j;
            BYTE* out = dst + static_cast<ptrdiff_t>(dstPitch) * r + 8 * j;
            if (simd) {
                const YuvPair p = SimdPair(kernelCase, rows, offset);
                StorePixel(out, SimdFormulaModel(p.y0, p.u, p.v));
                StorePixel(out + 4, SimdFormulaModel(p.y1, p.u, p.v));
            } else {
                const YuvPair p = ScalarPair(kernelCase, rows, offset);
                StorePixel(out, TableConversionModel(p.y0, p.u, p.v));
                StorePixel(out + 4, TableConversionModel(p.y1, p.u, p.v));
            }
        }
    }
    const int leftover = width - groupColumns;
    if (leftover != 0 && kernelCase.leftover)
        ModelYuy2ToRgb32(FindYuy2ToRgb32KernelCase(kernelCase.leftover), src + 2 * kernelCase.hf * groupColumns, srcPitch,
                         dst + 4 * groupColumns, leftover, height, dstPitch);
}
