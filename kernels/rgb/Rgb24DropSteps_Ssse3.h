// The SSSE3 point-sampling walks of the RGB24-source kernels: pixels gathered by pshufb
// into the layout of the 1:1 steps (Rgb24Runs) and stored by the destination `Writer`'s
// StoreStep. SCALE_HALF takes every second pixel of line 0 of each line pair; nearest
// neighbour gathers each run of four from one 16-byte load where the index table lets it.
#ifndef NEMBRILL_KERNELS_RGB_RGB24DROPSTEPS_SSSE3_H
#define NEMBRILL_KERNELS_RGB_RGB24DROPSTEPS_SSSE3_H

#include <algorithm>
#include <cstring>

#include "kernels/rgb/Rgb24SourceSteps_Ssse3.h"

namespace {

// Pixels 0, 2, ..., 14 of the 48 bytes at p, by four loads that lie within them.
KERNEL_INLINE Rgb24Runs LoadEvenPixelRuns(const BYTE* p)
{
    const __m128i* in = reinterpret_cast<const __m128i*>(p);
    const __m128i pixels0 = _mm_loadu_si128(in);                                           // 0, 2
    const __m128i pixels4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));     // 4, 6
    const __m128i pixels8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24));     // 8, 10
    const __m128i pixels12 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));    // 12, 14 at 4, 10
    const __m128i first = _mm_or_si128(
        _mm_shuffle_epi8(pixels0, _mm_setr_epi8(0, 1, 2, 6, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(pixels4, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 0, 1, 2, 6, 7, 8, -1, -1, -1, -1)));
    const __m128i second = _mm_or_si128(
        _mm_shuffle_epi8(pixels8, _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 2, 6, 7, 8, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(pixels12, _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 6, 10, 11, 12)));
    return Rgb24Runs{first, second};
}

// SCALE_HALF point sampling in steps of 8 destination pixels; a row's last step ends at its
// last pixel, overlapping the step before it; rows narrower than a step go pixel by pixel.
template <class Writer>
void Rgb24HalfDropSteps(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    if (width < kRgb24StepPixels) {
        Rgb24PointSample<Writer, 2, 2>(src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    if (IsEmptyFrame(width, height))
        return;
    const BlockMap map = MapRgb24Blocks<Writer, 2, 2>(src, srcPitch, dst, width, height, dstPitch, NO_FIELD_RULE);
    const int last = width - kRgb24StepPixels;
    for (int y = 0; y < map.rows; ++y) {
        const BYTE* in = map.BlockRow(y, 0, 2);
        BYTE* out = map.OutRow(y);
        for (int x = 0; x < last; x += kRgb24StepPixels)
            Writer::StoreStep(out + Writer::kBytesPerPixel * x, LoadEvenPixelRuns(in + 2 * RGB24_PIXEL_BYTES * x));
        Writer::StoreStep(out + Writer::kBytesPerPixel * last, LoadEvenPixelRuns(in + 2 * RGB24_PIXEL_BYTES * last));
    }
}

// Where the four pixels of a run go in a step's register: the first run at bytes 0-11, the
// second at bytes 4-15 (Rgb24Runs).
const int kRunPlace[2] = {0, 4};
const int kRunPixels = 4;

// One step of nearest neighbour: for each run, the source byte its load starts at and the
// pshufb mask that places its pixels; gathered is false when a run's pixels do not lie
// within 16 bytes of its first one, or the load would pass the end of the row.
struct NearestStep {
    __m128i masks[2];
    int starts[2];
    bool gathered;
};

// The plan of a run of four destination columns from column x.
KERNEL_INLINE bool PlanNearestRun(const int* colIndex, int x, int srcWidth, int place, __m128i* mask, int* start)
{
    const int first = colIndex[x];
    alignas(16) signed char bytes[16];
    std::memset(bytes, -1, sizeof bytes);
    for (int i = 0; i < kRunPixels; ++i) {
        const int delta = colIndex[x + i] - first;
        if (delta < 0 || delta > 4)
            return false;
        for (int b = 0; b < RGB24_PIXEL_BYTES; ++b)
            bytes[place + RGB24_PIXEL_BYTES * i + b] = static_cast<signed char>(RGB24_PIXEL_BYTES * delta + b);
    }
    *mask = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    *start = RGB24_PIXEL_BYTES * first;
    return first >= 0 && RGB24_PIXEL_BYTES * first + 16 <= RGB24_PIXEL_BYTES * srcWidth;
}

// Columns planned at a time: the plan lives on the stack.
const int kNearestPlanSteps = 512;

// Nearest neighbour over the engine's index tables with the steps planned once per call for
// every row: the columns in chunks of planned steps, every row of a chunk before the next;
// steps that cannot be gathered and the columns after the last step go pixel by pixel. A
// row that maps to the same source row as the one above is a copy of it.
template <class Writer>
void Rgb24NearestSteps(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height, int dstPitch)
{
    const int dstWidth = engine.m_dstWidth;
    const int rows = engine.m_dstHeight;
    if (dstWidth <= 0 || rows <= 0)
        return;
    const int srcWidth = engine.m_srcWidth;
    const int* rowIndex = engine.m_rowIndex;
    const int* colIndex = engine.m_colIndex;
    const SourceWalk walk = WalkSource(src, ResolvePitch(srcPitch, srcWidth, RGB24_PIXEL_BYTES),
                                       height < 0 ? -engine.m_srcHeight : engine.m_srcHeight, 1);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, Writer::kBytesPerPixel);
    const size_t rowBytes = static_cast<size_t>(Writer::kBytesPerPixel) * dstWidth;
    const int steps = dstWidth / kRgb24StepPixels;
    const int chunks = std::max(1, (steps + kNearestPlanSteps - 1) / kNearestPlanSteps);
    NearestStep plan[kNearestPlanSteps];
    for (int chunk = 0; chunk < chunks; ++chunk) {
        const int firstStep = kNearestPlanSteps * chunk;
        const int planned = std::min(kNearestPlanSteps, steps - firstStep);
        for (int s = 0; s < planned; ++s) {
            NearestStep& step = plan[s];
            const int x = kRgb24StepPixels * (firstStep + s);
            step.gathered = true;
            for (int run = 0; run < 2; ++run)
                step.gathered &= PlanNearestRun(colIndex, x + kRunPixels * run, srcWidth, kRunPlace[run],
                                                &step.masks[run], &step.starts[run]);
        }
        const int firstColumn = kRgb24StepPixels * firstStep;
        const int endColumn = chunk == chunks - 1 ? dstWidth : firstColumn + kRgb24StepPixels * planned;
        const size_t chunkBytes = static_cast<size_t>(Writer::kBytesPerPixel) * (endColumn - firstColumn);
        for (int y = 0; y < rows; ++y) {
            BYTE* out = dst + outPitch * y + Writer::kBytesPerPixel * firstColumn;
            if (RepeatsRowAbove(rowIndex, y, outPitch, rowBytes)) {
                std::memcpy(out, out - outPitch, chunkBytes);
                continue;
            }
            const BYTE* in = SourceRow(walk, rowIndex[y]);
            for (int s = 0; s < planned; ++s) {
                const NearestStep& step = plan[s];
                BYTE* to = out + Writer::kBytesPerPixel * kRgb24StepPixels * s;
                if (step.gathered) {
                    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + step.starts[0]));
                    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + step.starts[1]));
                    Writer::StoreStep(to, Rgb24Runs{_mm_shuffle_epi8(first, step.masks[0]),
                                                    _mm_shuffle_epi8(second, step.masks[1])});
                } else {
                    const int x = firstColumn + kRgb24StepPixels * s;
                    Rgb24NearestPixels<Writer>(in, to, colIndex + x, kRgb24StepPixels, srcWidth - 1);
                }
            }
            const int tail = firstColumn + kRgb24StepPixels * planned;
            Rgb24NearestPixels<Writer>(in, out + Writer::kBytesPerPixel * (tail - firstColumn), colIndex + tail,
                                       endColumn - tail, srcWidth - 1);
        }
    }
}

} // namespace

#endif
