/*
 * Computes the median of an odd-sized window around each pixel of an 8-bit image region.
 * ImgMedianFilterWith checks the arguments, turns the source pointer and anchor into a window
 * centre or corner, and picks a routine from the table by mask shape. Line masks of 3 or 5 take
 * fixed small medians, 3x3 keeps a ring of sorted columns, and 5x5 and the general masks slide a
 * histogram, except that one-wide general masks sort each column. Windows reach past the region,
 * so the caller must supply readable pixels around it, and the output must not overlap source
 * pixels still to be read.
 */
#include "primitives/ImgMedian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

const int kHistogramBins = 256;

const BYTE* RowAt(const BYTE* p, int step, int row)
{
    // Widening before the multiplication keeps step * row from overflowing int on large images.
    return p + static_cast<ptrdiff_t>(step) * row;
}

BYTE* RowAt(BYTE* p, int step, int row)
{
    return p + static_cast<ptrdiff_t>(step) * row;
}

// min(a, b) and max(a, b) bracket the answer, and c is clamped between them. For 7, 2, 5 the
// bracket is 2 to 7, so c = 5 is returned.
int32_t Median3(int32_t a, int32_t b, int32_t c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Drops the largest value twice; the largest of the three left is the median.
int32_t Median5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    // For 4, 9, 1, 7, 5 the first pass overwrites 9 with 5, the second drops 7, and the largest of
    // 4, 5, 1 is 5.
    int32_t v[5] = {a, b, c, d, e};
    for (int count = 5; count > 3; --count) {
        int largest = 0;
        for (int i = 1; i < count; ++i) {
            if (v[i] > v[largest])
                largest = i;
        }
        // The last live value fills the hole and count then shrinks past it. When the largest is
        // itself last, this is a harmless self-assignment. Equal largest values are dropped one at
        // a time, so duplicates count separately.
        v[largest] = v[count - 1];
    }
    int32_t result = v[0];
    for (int i = 1; i < 3; ++i) {
        if (v[i] > result)
            result = v[i];
    }
    return result;
}

// The window of a sliding histogram: maskHeight rows of maskWidth samples, channels
// bytes apart.
struct HistogramWindow {
    // Bytes from one source row to the next.
    int step;
    int width;
    int height;
    // Distance in bytes between neighbouring samples of the same channel, and so also the distance
    // the window moves for each output.
    int channels;
};

// Adds delta to the counter of each sample in the window whose top-left sample is corner.
void CountWindow(int* counts, const BYTE* corner, const HistogramWindow& w, int delta)
{
    for (int j = 0; j < w.height; ++j) {
        const BYTE* row = RowAt(corner, w.step, j);
        for (int i = 0; i < w.width; ++i)
            counts[row[i * w.channels]] += delta;
    }
}

// Resets just the bins that samples of this window fall in. That empties the whole histogram as
// long as the counters describe exactly this window, and it costs the window's area rather than
// 256 writes.
void ClearWindow(int* counts, const BYTE* corner, const HistogramWindow& w)
{
    for (int j = 0; j < w.height; ++j) {
        const BYTE* row = RowAt(corner, w.step, j);
        for (int i = 0; i < w.width; ++i)
            counts[row[i * w.channels]] = 0;
    }
}

// One output row of one channel; leaves every counter zero.
void HistogramMedianRow(int* counts, const BYTE* corner, const HistogramWindow& w, BYTE* out, int roiWidth)
{
    // Rank of the median counted from 1: a 5x5 window gives 25 / 2 + 1 = 13, the 13th smallest
    // sample.
    const int threshold = w.width * w.height / 2 + 1;
    CountWindow(counts, corner, w, 1);
    int m = 0;
    // From here on, below is the number of window samples with a value of at most m, and m is the
    // smallest value for which it reaches the threshold. The search ends within the 256 bins
    // because the counters add up to the full window, which is never less than the threshold.
    int below = counts[0];
    while (below < threshold)
        below += counts[++m];
    // Stops one short of the row's end, since each turn also prepares the next window. Sliding
    // after the last output would read a column that no window needs.
    for (int x = 0; x + 1 < roiWidth; ++x) {
        out[x * w.channels] = static_cast<BYTE>(m);
        const BYTE* left = corner + x * w.channels;
        for (int j = 0; j < w.height; ++j) {
            const BYTE* row = RowAt(left, w.step, j);
            const BYTE leaving = row[0];
            // The sample just right of the current window, which is the last one of the next
            // window in this row.
            const BYTE entering = row[w.width * w.channels];
            counts[leaving]--;
            counts[entering]++;
            // Only samples at or under m affect below. With m = 50, a 40 entering and a 60 leaving
            // adds 1, while a 40 replacing a 30 changes nothing.
            below += (entering <= m) - (leaving <= m);
        }
        if (below < threshold) {
            while (below < threshold)
                below += counts[++m];
        } else {
            // Steps down while the bins under m still hold enough samples. With threshold 13 and
            // below 15, a bin of 2 is given up because 13 remain, but a bin of 3 is kept. Empty
            // bins are passed over, and m cannot drop under 0 because nothing lies below bin 0.
            while (below - counts[m] >= threshold)
                below -= counts[m--];
        }
    }
    out[(roiWidth - 1) * w.channels] = static_cast<BYTE>(m);
    // The counters now describe the window of the last output, so that is the one to clear. The
    // next row relies on starting from zeros.
    ClearWindow(counts, corner + (roiWidth - 1) * w.channels, w);
}

void HistogramMedian(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                     int maskWidth, int maskHeight, int channels, int filteredChannels)
{
    // One set of counters serves all rows and channels, because HistogramMedianRow hands it back
    // zeroed.
    int counts[kHistogramBins] = {};
    const HistogramWindow window = {srcStep, maskWidth, maskHeight, channels};
    for (int c = 0; c < filteredChannels; ++c) {
        // Adding c to both row pointers selects the channel. The window's sample spacing then
        // keeps reads and writes on that channel.
        for (int y = 0; y < roiHeight; ++y)
            HistogramMedianRow(counts, RowAt(corner, srcStep, y) + c, window, RowAt(dst, dstStep, y) + c, roiWidth);
    }
}

// Enough bubble passes to bring the upper half into place; index height / 2 is the median.
int32_t BubbleMedian(int32_t* values, int height)
{
    // Each pass carries the largest of values[0..k] to index k. With height 7 the passes k = 6, 5,
    // 4, 3 settle the four largest, so index 3 holds the median while the lower part may stay
    // unsorted. The array is reordered in place.
    for (int k = height - 1; k >= height / 2; --k) {
        for (int l = 0; l < k; ++l) {
            if (values[l] > values[l + 1]) {
                const int32_t larger = values[l];
                values[l] = values[l + 1];
                values[l + 1] = larger;
            }
        }
    }
    return values[height / 2];
}

ImgStatus ColumnMedian(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                       int maskHeight, int channels, int filteredChannels, void* (*allocateInts)(int n))
{
    // One scratch column is reused for every pixel. If it cannot be had, the function returns
    // before any output is written.
    int32_t* values = static_cast<int32_t*>(allocateInts(maskHeight));
    if (!values)
        return IMG_ERR_MEMORY;
    for (int c = 0; c < filteredChannels; ++c) {
        for (int y = 0; y < roiHeight; ++y) {
            for (int x = 0; x < roiWidth; ++x) {
                const BYTE* top = RowAt(corner, srcStep, y) + x * channels + c;
                // Refilled for every pixel because BubbleMedian scrambles the previous contents.
                for (int j = 0; j < maskHeight; ++j)
                    values[j] = RowAt(top, srcStep, j)[0];
                RowAt(dst, dstStep, y)[x * channels + c] = static_cast<BYTE>(BubbleMedian(values, maskHeight));
            }
        }
    }
    ImgAlignedFree(values);
    return IMG_OK;
}

ImgStatus GeneralMedian(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                        int maskWidth, int maskHeight, int channels, int skipLastChannel,
                        void* (*allocateInts)(int n))
{
    // With four channels and the last one skipped, three are filtered. Samples stay four bytes
    // apart and the fourth byte of each output pixel is left as it was.
    const int filteredChannels = skipLastChannel ? channels - 1 : channels;
    // Neighbouring one-wide windows share no samples, so a sliding histogram would have nothing to
    // reuse. A 1x7 mask, for example, comes this way.
    if (maskWidth == 1)
        return ColumnMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskHeight, channels,
                            filteredChannels, allocateInts);
    HistogramMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight, channels,
                    filteredChannels);
    return IMG_OK;
}

// The larger of the first two goes third unless the third is larger; then the first two
// are ordered.
void ImgSortColumn3_Generic(int32_t* values, int first)
{
    int32_t* v = values + first;
    const int32_t larger = std::max(v[0], v[1]);
    const int32_t smaller = std::min(v[0], v[1]);
    // Has to be taken before v[2] is overwritten on the next line. For 9, 4, 6 the larger is 9,
    // the smaller 4 and the rest 6, which gives 4, 6, 9.
    const int32_t rest = std::min(larger, v[2]);
    v[2] = std::max(larger, v[2]);
    v[0] = std::min(smaller, rest);
    v[1] = std::max(smaller, rest);
}

// Expects three columns, each already sorted upwards. The median of the largest low, the middle
// median and the smallest high is the median of all nine: columns 1 5 9, 2 3 4 and 6 7 8 give 6, 5
// and 4, hence 5. The order of the columns does not matter, which lets the caller overwrite them
// in rotation.
int32_t ImgMedianOfColumns3_Generic(const int32_t* ring)
{
    const int32_t largestLow = std::max({ring[0], ring[3], ring[6]});
    const int32_t middle = Median3(ring[1], ring[4], ring[7]);
    const int32_t smallestHigh = std::min({ring[2], ring[5], ring[8]});
    return Median3(largestLow, middle, smallestHigh);
}

bool IsShapeSide(int side)
{
    return side == 1 || side == 3 || side == 5;
}

// 10 x width + height for the special shapes; 0 sends every other mask to the general median.
int ShapeCode(int maskWidth, int maskHeight)
{
    // 3x5 and 5x3 give 35 and 53. These have no shape code, so they reach the general median
    // through the switch's default just as 0 does.
    return IsShapeSide(maskWidth) && IsShapeSide(maskHeight) ? 10 * maskWidth + maskHeight : 0;
}

// Each output needs just one new sorted column; the other two carry over from the previous output.
void Median3x3Row(const BYTE* centre, int srcStep, BYTE* out, int roiWidth)
{
    int32_t ring[9];
    const BYTE* above = centre - srcStep;
    const BYTE* below = centre + srcStep;
    // Loads the columns left of and at the first pixel into slots 0 and 3. The loop below adds the
    // column to the right.
    for (int column = -1, position = 0; column <= 0; ++column, position += 3) {
        ring[position] = above[column];
        ring[position + 1] = centre[column];
        ring[position + 2] = below[column];
        ImgSortColumn3_Generic(ring, position);
    }
    int position = 6;
    for (int x = 0; x < roiWidth; ++x) {
        ring[position] = above[x + 1];
        ring[position + 1] = centre[x + 1];
        ring[position + 2] = below[x + 1];
        ImgSortColumn3_Generic(ring, position);
        out[x] = static_cast<BYTE>(ImgMedianOfColumns3_Generic(ring));
        // The next slot always holds the oldest column. Slots run 6, 0, 3, 6, so x = 1 replaces
        // column -1 in slot 0.
        position = position == 6 ? 0 : position + 3;
    }
}

} // namespace

ImgStatus ImgMedianFilterWith(const ImgMedianRoutines& routines, const BYTE* src, int srcStep, BYTE* dst,
                              int dstStep, int roiWidth, int roiHeight, int maskWidth, int maskHeight, int anchorX,
                              int anchorY)
{
    if (!src || !dst)
        return IMG_ERR_NULL_POINTER;
    if (roiWidth <= 0 || roiHeight <= 0)
        return IMG_ERR_SIZE;
    if (srcStep <= 0 || dstStep <= 0)
        return IMG_ERR_STEP;
    // The AND is 1 only when both sides are odd: 3 & 5 & 1 is 1, while 3 & 4 & 1 is 0. Odd sides
    // give the window a centre pixel and an unambiguous median.
    if (maskWidth <= 0 || maskHeight <= 0 || (maskWidth & maskHeight & 1) == 0)
        return IMG_ERR_MASK_SIZE;
    if (anchorX < 0 || anchorX >= maskWidth || anchorY < 0 || anchorY >= maskHeight)
        return IMG_ERR_ANCHOR;
    // The anchor is the mask cell that lies on the output pixel. For a 5x5 mask, anchor (2, 2)
    // leaves the centre at src, and anchor (0, 0) moves it two columns right and two rows down.
    const BYTE* centre = src + (maskWidth / 2 - anchorX) + static_cast<ptrdiff_t>(maskHeight / 2 - anchorY) * srcStep;
    const int code = ShapeCode(maskWidth, maskHeight);
    switch (code) {
    case MASK_3X3:
    case MASK_5X5:
        return routines.square(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
    case MASK_3X1:
    case MASK_5X1:
        return routines.row(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
    case MASK_1X3:
    case MASK_1X5:
        return routines.column(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
    case MASK_1X1:
        return routines.copy(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    default: {
        // The general routines take the window's top-left sample instead of its centre.
        const BYTE* corner = src - anchorX - static_cast<ptrdiff_t>(anchorY) * srcStep;
        return routines.general(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight, 1, 0);
    }
    }
}

// Leaves the steps unchecked; ImgCheckMedianLineArgs adds that test for the line routines.
ImgStatus ImgCheckMedianCopyArgs(const BYTE* src, const BYTE* dst, int roiWidth, int roiHeight)
{
    if (!src || !dst)
        return IMG_ERR_NULL_POINTER;
    if (roiWidth <= 0 || roiHeight <= 0)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

ImgStatus ImgCheckMedianLineArgs(const BYTE* centre, int srcStep, const BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int code, int shortCode, int longCode)
{
    const ImgStatus status = ImgCheckMedianCopyArgs(centre, dst, roiWidth, roiHeight);
    if (status != IMG_OK)
        return status;
    if (srcStep <= 0 || dstStep <= 0)
        return IMG_ERR_STEP;
    if (code != shortCode && code != longCode)
        return IMG_ERR_MASK_SIZE;
    return IMG_OK;
}

ImgStatus ImgMedianCopy_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    const ImgStatus status = ImgCheckMedianCopyArgs(src, dst, roiWidth, roiHeight);
    if (status != IMG_OK)
        return status;
    for (int y = 0; y < roiHeight; ++y) {
        const BYTE* s = RowAt(src, srcStep, y);
        BYTE* d = RowAt(dst, dstStep, y);
        for (int x = 0; x < roiWidth; ++x)
            d[x] = s[x];
    }
    return IMG_OK;
}

// Checks nothing and treats any code but MASK_1X3 as the five-high mask, so callers must pass a
// valid code. The narrow-region paths of the MMX column kernels also call it directly.
void ImgMedian1xN_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                          int code)
{
    // The signed wide type lets -2 * s address the rows above the centre.
    const ptrdiff_t s = srcStep;
    for (int y = 0; y < roiHeight; ++y) {
        const BYTE* c = RowAt(centre, srcStep, y);
        BYTE* d = RowAt(dst, dstStep, y);
        for (int x = 0; x < roiWidth; ++x) {
            const BYTE* p = c + x;
            d[x] = static_cast<BYTE>(code == MASK_1X3 ? Median3(p[-s], p[0], p[s])
                                                      : Median5(p[-2 * s], p[-s], p[0], p[s], p[2 * s]));
        }
    }
}

ImgStatus ImgMedianColumn_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int code)
{
    const ImgStatus status =
        ImgCheckMedianLineArgs(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_1X3, MASK_1X5);
    if (status != IMG_OK)
        return status;
    ImgMedian1xN_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code);
    return IMG_OK;
}

ImgStatus ImgMedianRow_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                               int roiHeight, int code)
{
    const ImgStatus status =
        ImgCheckMedianLineArgs(centre, srcStep, dst, dstStep, roiWidth, roiHeight, code, MASK_3X1, MASK_5X1);
    if (status != IMG_OK)
        return status;
    for (int y = 0; y < roiHeight; ++y) {
        const BYTE* c = RowAt(centre, srcStep, y);
        BYTE* d = RowAt(dst, dstStep, y);
        for (int x = 0; x < roiWidth; ++x) {
            const BYTE* p = c + x;
            d[x] = static_cast<BYTE>(code == MASK_3X1 ? Median3(p[-1], p[0], p[1])
                                                      : Median5(p[-2], p[-1], p[0], p[1], p[2]));
        }
    }
    return IMG_OK;
}

ImgStatus ImgMedianSquare_Generic(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int code)
{
    if (code != MASK_3X3) {
        // The histogram wants the top-left sample of the 5x5 window, two columns and two rows
        // before the centre.
        const BYTE* corner = centre - 2 - 2 * static_cast<ptrdiff_t>(srcStep);
        HistogramMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, 5, 5, 1, 1);
        return IMG_OK;
    }
    for (int y = 0; y < roiHeight; ++y)
        Median3x3Row(RowAt(centre, srcStep, y), srcStep, RowAt(dst, dstStep, y), roiWidth);
    return IMG_OK;
}

// The general variants run the same algorithm and differ at most in the allocator they pass on,
// which is used for one-wide masks alone.
ImgStatus ImgMedianGeneral8u_Generic(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                     int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel)
{
    return GeneralMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight, channels,
                         skipLastChannel, ImgAlignedAllocInts_Generic);
}

ImgStatus ImgMedianGeneral8u_SSE2(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel)
{
    return GeneralMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight, channels,
                         skipLastChannel, ImgAlignedAllocInts_Generic);
}

ImgStatus ImgMedianGeneral8u_SSE3(const BYTE* corner, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                  int roiHeight, int maskWidth, int maskHeight, int channels, int skipLastChannel)
{
    return GeneralMedian(corner, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight, channels,
                         skipLastChannel, ImgAlignedAllocInts_SSE3);
}

namespace {
// Entries follow the field order copy, column, row, square, general. Column, row and square share
// one type, so the compiler would not notice if they were swapped.
const ImgMedianRoutines kGenericRoutines = {ImgMedianCopy_Generic, ImgMedianColumn_Generic, ImgMedianRow_Generic,
                                            ImgMedianSquare_Generic, ImgMedianGeneral8u_Generic};
} // namespace

ImgStatus ImgMedianFilter8u_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                    int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY)
{
    return ImgMedianFilterWith(kGenericRoutines, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY);
}
