#include "kernels/rgb/Rgb24ToRgb24.h"

#include <cstring>

#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"

namespace {

const int kBytesPerPixel = 3;
const int kNoFieldHeight = -1;

constexpr int Log2(int n)
{
    return n <= 1 ? 0 : 1 + Log2(n / 2);
}

struct Frames {
    SourceWalk source;
    BYTE* dst;
    ptrdiff_t dstPitch;
    int width;
    int rows;

    BYTE* OutRow(int y) const { return dst + dstPitch * y; }
};

// Resolved pitches and the walk of an RGB24 source whose blocks are h x v pixels.
Frames MakeFrames(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int h, int v)
{
    Frames f;
    f.source = WalkSource(src, ResolvePitch(srcPitch, h * width, kBytesPerPixel), height, v);
    f.dst = dst;
    f.dstPitch = ResolvePitch(dstPitch, width, kBytesPerPixel);
    f.width = width;
    f.rows = AbsoluteHeight(height);
    return f;
}

bool IsEmpty(int width, int height)
{
    return width <= 0 || height == 0;
}

void CopyPixel(BYTE* out, const BYTE* in)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

void CopyRows(const Frames& f, int linesPerRow)
{
    for (int y = 0; y < f.rows; ++y)
        std::memcpy(f.OutRow(y), SourceRow(f.source, linesPerRow * y), static_cast<size_t>(kBytesPerPixel) * f.width);
}

template <int H, int V>
void PointSample(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmpty(width, height))
        return;
    const Frames f = MakeFrames(src, srcPitch, dst, width, height, dstPitch, H, V);
    for (int y = 0; y < f.rows; ++y) {
        const BYTE* in = SourceRow(f.source, V * y);
        BYTE* out = f.OutRow(y);
        for (int x = 0; x < f.width; ++x) {
            CopyPixel(out + kBytesPerPixel * x, in + kBytesPerPixel * H * x);
        }
    }
}

// Each channel: the sum over the block's lines 0..V-1 (fieldRows: 0, 2, ...) and H pixels,
// shifted right by log2 of the sample count.
template <int H, int V>
void BoxAverage(const Frames& f, bool fieldRows)
{
    const int lineStep = fieldRows ? 2 : 1;
    const int shift = Log2(H * V) - (fieldRows ? 1 : 0);
    for (int y = 0; y < f.rows; ++y) {
        BYTE* out = f.OutRow(y);
        for (int x = 0; x < f.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int line = 0; line < V; line += lineStep) {
                const BYTE* pixel = SourceRow(f.source, V * y + line) + kBytesPerPixel * H * x;
                for (int i = 0; i < H; ++i) {
                    sum[0] += pixel[3 * i];
                    sum[1] += pixel[3 * i + 1];
                    sum[2] += pixel[3 * i + 2];
                }
            }
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = static_cast<BYTE>(sum[c] >> shift);
        }
    }
}

template <int H, int V>
void Average(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int fieldA,
             int fieldB)
{
    if (IsEmpty(width, height))
        return;
    const Frames f = MakeFrames(src, srcPitch, dst, width, height, dstPitch, H, V);
    BoxAverage<H, V>(f, IsFieldHeight(f.rows, fieldA, fieldB));
}

template <int H, int V>
void AverageColumns(bool fieldRows, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (IsEmpty(width, height))
        return;
    BoxAverage<H, V>(MakeFrames(src, srcPitch, dst, width, height, dstPitch, H, V), fieldRows);
}

} // namespace

void Rgb24ToRgb24_1x1(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                      int dstPitch)
{
    if (!IsEmpty(width, height))
        CopyRows(MakeFrames(src, srcPitch, dst, width, height, dstPitch, 1, 1), 1);
}

void Rgb24ToRgb24_HalfV_Drop(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                             int dstPitch)
{
    if (!IsEmpty(width, height))
        CopyRows(MakeFrames(src, srcPitch, dst, width, height, dstPitch, 1, 2), 2);
}

#define RGB24_DROP_KERNEL(name, h, v)                                                                         \
    void name(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch) \
    {                                                                                                          \
        PointSample<h, v>(src, srcPitch, dst, width, height, dstPitch);                                        \
    }

RGB24_DROP_KERNEL(Rgb24ToRgb24_Half_Drop, 2, 2)
RGB24_DROP_KERNEL(Rgb24ToRgb24_Quarter_Drop, 4, 4)
RGB24_DROP_KERNEL(Rgb24ToRgb24_HalfH_Drop, 2, 1)
RGB24_DROP_KERNEL(Rgb24ToRgb24_QuarterHHalfV_Drop, 4, 2)
RGB24_DROP_KERNEL(Rgb24ToRgb24_Eighth_Drop, 8, 8)
RGB24_DROP_KERNEL(Rgb24ToRgb24_EighthHQuarterV_Drop, 8, 4)

#define RGB24_AVERAGE_KERNEL(name, h, v, ...)                                                                 \
    void name(const CQZ_Scale&, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch) \
    {                                                                                                          \
        Average<h, v>(src, srcPitch, dst, width, height, dstPitch, __VA_ARGS__);                               \
    }

// The 8 x 4 kernel takes the field heights of SCALE_EIGHTH.
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Half, 2, 2, RGB24_FIELD_HEIGHTS(2))
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Quarter, 4, 4, RGB24_FIELD_HEIGHTS(4))
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_HalfH, 2, 1, kNoFieldHeight, kNoFieldHeight)
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_QuarterHHalfV, 4, 2, RGB24_FIELD_HEIGHTS(2))
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_HalfV, 1, 2, RGB24_FIELD_HEIGHTS(2))
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_Eighth, 8, 8, RGB24_FIELD_HEIGHTS(8))
RGB24_AVERAGE_KERNEL(Rgb24ToRgb24_EighthHQuarterV, 8, 4, RGB24_FIELD_HEIGHTS(8))

void Rgb24ToRgb24_AverageColumns(ScaleMode mode, bool fieldRows, const BYTE* src, int srcPitch, BYTE* dst,
                                 int width, int height, int dstPitch)
{
    switch (mode) {
    case SCALE_HALF: AverageColumns<2, 2>(fieldRows, src, srcPitch, dst, width, height, dstPitch); break;
    case SCALE_QUARTER: AverageColumns<4, 4>(fieldRows, src, srcPitch, dst, width, height, dstPitch); break;
    case SCALE_HALF_H: AverageColumns<2, 1>(fieldRows, src, srcPitch, dst, width, height, dstPitch); break;
    case SCALE_QUARTER_H_HALF_V:
        AverageColumns<4, 2>(fieldRows, src, srcPitch, dst, width, height, dstPitch);
        break;
    default: break;
    }
}

// Nearest neighbour over the engine's index tables.
void Rgb24ToRgb24_Any_Drop(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                           int dstPitch)
{
    const int dstWidth = engine.m_dstWidth;
    const int rows = engine.m_dstHeight;
    if (dstWidth <= 0 || rows <= 0)
        return;
    const int srcHeight = engine.m_srcHeight;
    const SourceWalk walk = WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, kBytesPerPixel),
                                       height < 0 ? -srcHeight : srcHeight, 1);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, kBytesPerPixel);
    for (int y = 0; y < rows; ++y) {
        const BYTE* in = SourceRow(walk, engine.m_rowIndex[y]);
        BYTE* out = dst + outPitch * y;
        for (int x = 0; x < dstWidth; ++x) {
            CopyPixel(out + kBytesPerPixel * x, in + kBytesPerPixel * engine.m_colIndex[x]);
        }
    }
}
