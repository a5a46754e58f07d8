// The adaptive noise filter: argument checks, the row walk every variant shares, and
// the generic variant.
#include "primitives/ImgWiener.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const float kEstimateThreshold = 1.1920929e-7f;
const float kInverseFullScaleSquared = 1.0f / 65025.0f;

// Elements per row, rounded to a multiple of 4 so that each row of 4-byte elements fills whole
// 16-byte units: width 10 with mask 3 gives 19, cut to 16.
int64_t RowLength(int roiWidth, int maskWidth)
{
    return (static_cast<int64_t>(roiWidth) + maskWidth + 6) & ~int64_t(3);
}

ImgStatus BufferSize(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels, int* size)
{
    if (!size)
        return IMG_ERR_NULL_POINTER;
    if (roiWidth <= 0 || roiHeight <= 0)
        return IMG_ERR_SIZE;
    if (channels != 1 && channels != 3 && channels != 4)
        return IMG_ERR_CHANNELS;
    if (maskWidth <= 1 || maskHeight <= 1)
        return IMG_ERR_MASK_SIZE;
    const int64_t length =
        channels == 1 ? RowLength(roiWidth, maskWidth) : (static_cast<int64_t>(roiWidth) * channels + 6) & ~int64_t(3);
    // Four rows of 4-byte elements take 16 bytes per unit of length, and 15 more let the start
    // move up to a 16-byte boundary. The height is only validated: the rows are reused, so it does
    // not affect the size.
    const int64_t bytes = 16 * length + 15;
    if (bytes > INT32_MAX)
        return IMG_ERR_SIZE;
    *size = static_cast<int>(bytes);
    return IMG_OK;
}

ImgStatus CheckFilterArgs(const BYTE* src, int srcStep, const BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                          int maskWidth, int maskHeight, int anchorX, int anchorY, const float* noise,
                          const BYTE* buffer)
{
    if (!src || !dst || !noise || !buffer)
        return IMG_ERR_NULL_POINTER;
    if (roiWidth <= 0 || roiHeight <= 0)
        return IMG_ERR_SIZE;
    if (maskWidth <= 1 || maskHeight <= 1)
        return IMG_ERR_MASK_SIZE;
    if (anchorX < 0 || anchorX >= maskWidth || anchorY < 0 || anchorY >= maskHeight)
        return IMG_ERR_ANCHOR;
    if (srcStep <= 0 || dstStep <= 0)
        return IMG_ERR_STEP;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. Zero
    // passes and asks for an estimate.
    if (!(*noise >= 0.0f && *noise < 1.0f))
        return IMG_ERR_NOISE_RANGE;
    return IMG_OK;
}

// The rows hold integers and floats in turn, so they are read and written bytewise.
template <typename T>
T LoadAs(const float* row, int j)
{
    T value;
    memcpy(&value, row + j, sizeof(value));
    return value;
}

template <typename T>
void StoreAs(float* row, int j, T value)
{
    memcpy(row + j, &value, sizeof(value));
}

// Sums of maskWidth samples and of their squares, starting at p.
struct RunSums {
    uint32_t s1;
    // Holds up to 66051 squares of 255 without wrapping; a 256 x 256 window needs at most
    // 4261478400.
    uint32_t s2;
};

RunSums SumRun(const BYTE* p, int maskWidth)
{
    RunSums sums = {0, 0};
    for (int i = 0; i < maskWidth; ++i) {
        sums.s1 += p[i];
        sums.s2 += static_cast<uint32_t>(p[i]) * p[i];
    }
    return sums;
}

// The run one sample to the right: p[0] leaves, p[maskWidth] enters.
void SlideRun(RunSums& sums, const BYTE* p, int maskWidth)
{
    const uint32_t leaving = p[0];
    const uint32_t entering = p[maskWidth];
    // The difference may wrap below zero, yet the unsigned sum comes out right: 300 with 200
    // leaving and 50 entering becomes 150.
    sums.s1 += entering - leaving;
    sums.s2 += entering * entering - leaving * leaving;
}

// Keeps the window statistics of just two output rows, y and y + 1, in the caller's buffer, which
// it does not own. Statistics must be called for y = 0, 1, 2 and so on, as each call relies on the
// raw sums left by the one before. Starting again at 0 rebuilds them, which allows a second pass.
// The source must be readable around the region wherever a window reaches.
class WienerRows {
public:
    WienerRows(const BYTE* src, int srcStep, int roiWidth, int roiHeight, int maskWidth, int maskHeight, int anchorX,
               int anchorY, BYTE* buffer)
        : m_src(src), m_step(srcStep), m_width(roiWidth), m_height(roiHeight), m_maskWidth(maskWidth),
          m_maskHeight(maskHeight), m_left(maskWidth - 1 - anchorX), m_up(maskHeight - 1 - anchorY)
    {
        // Two mean rows, then two variance rows, from the first 16-byte boundary on.
        const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + 15) & ~static_cast<uintptr_t>(15);
        float* rows = reinterpret_cast<float*>(start);
        const ptrdiff_t length = static_cast<ptrdiff_t>(RowLength(roiWidth, maskWidth));
        for (int i = 0; i < 2; ++i) {
            m_mean[i] = rows + length * i;
            m_variance[i] = rows + length * (2 + i);
        }
    }

    // Raw sums of row y (and of row y + 1 in the other pair), then row y finalised.
    void Statistics(int y, const ImgWienerArithmetic& arithmetic, float inverseN, long double noiseTerm)
    {
        // Row 0 has no predecessor to update from, so its sums are built from the pixels.
        if (y == 0)
            FullSums();
        // Has to run before finalise, which overwrites the raw sums of row y in place. The last
        // row skips it, since the entering row would lie below the last window.
        if (y < m_height - 1)
            NextSums(y, arithmetic);
        arithmetic.finalise(Mean(y), Variance(y), m_width, inverseN, noiseTerm);
    }

    float* Mean(int y) const { return m_mean[y % 2]; }
    float* Variance(int y) const { return m_variance[y % 2]; }

private:
    const BYTE* WindowTop(int y) const
    {
        // For a mask 5 wide with anchorX 1, m_left is 3: the window spans 3 samples left of the
        // pixel and 1 to its right. Rows work the same way with m_up and anchorY.
        return m_src + static_cast<ptrdiff_t>(y - m_up) * m_step - m_left;
    }

    void FullSums()
    {
        const BYTE* top = WindowTop(0);
        RunSums total = {0, 0};
        for (int r = 0; r < m_maskHeight; ++r) {
            const RunSums run = SumRun(top + static_cast<ptrdiff_t>(m_step) * r, m_maskWidth);
            total.s1 += run.s1;
            total.s2 += run.s2;
        }
        StoreAs<uint32_t>(m_mean[0], 0, total.s1);
        StoreAs<uint32_t>(m_variance[0], 0, total.s2);
        for (int j = 1; j < m_width; ++j) {
            // Moves every row of the window from column j - 1 to j, so a step costs maskHeight
            // slides, not a full sum.
            for (int r = 0; r < m_maskHeight; ++r)
                SlideRun(total, top + static_cast<ptrdiff_t>(m_step) * r + j - 1, m_maskWidth);
            StoreAs<uint32_t>(m_mean[0], j, total.s1);
            StoreAs<uint32_t>(m_variance[0], j, total.s2);
        }
    }

    // Row y + 1 from row y: the row below the window enters, the window's top row leaves.
    void NextSums(int y, const ImgWienerArithmetic& arithmetic)
    {
        const BYTE* leavingRow = WindowTop(y);
        // With maskHeight 3 and m_up 1 the window of row y covers y - 1 to y + 1, so row y - 1
        // leaves and row y + 2 enters.
        const BYTE* enteringRow = leavingRow + static_cast<ptrdiff_t>(m_step) * m_maskHeight;
        arithmetic.nextSums(enteringRow, leavingRow, m_maskWidth, Mean(y), Variance(y), Mean(y + 1),
                            Variance(y + 1), m_width);
    }

    const BYTE* m_src;
    int m_step;
    int m_width;
    int m_height;
    int m_maskWidth;
    int m_maskHeight;
    int m_left;
    int m_up;
    // Indexed by y % 2, so computing row y + 1 never overwrites row y.
    float* m_mean[2];
    float* m_variance[2];
};

// The mean over every row of the windows' variances, as a noise term.
long double EstimateNoiseTerm(WienerRows& rows, const ImgWienerArithmetic& arithmetic, int roiWidth,
                              int roiHeight, float inverseN)
{
    double total = 0.0;
    for (int y = 0; y < roiHeight; ++y) {
        // A noise term of 0 clamps only negative variances, which rounding can produce in flat
        // areas.
        rows.Statistics(y, arithmetic, inverseN, 0.0L);
        float rowMean = 0.0f;
        arithmetic.mean(rows.Variance(y), roiWidth, &rowMean, 1);
        total += rowMean;
    }
    // All rows have the same width, so the mean of the row means is the mean over all pixels. It
    // carries the factor maskWidth x maskHeight, as the variances do, and so matches what
    // noiseTerm returns.
    return total / roiHeight;
}

long double NoiseTermExtended(float noise, int maskWidth, int maskHeight)
{
    // Scales noise from the 0 to 1 range to squared 8-bit levels times the window size: 0.01 with
    // a 3 x 3 mask gives about 5852.
    return static_cast<long double>(noise) * 65025.0L * maskWidth * maskHeight;
}

// The sum as a float. Below 2^31 through the signed conversion, the same value: x87 code
// converts an unsigned 32-bit integer by a 64-bit load of two 32-bit stores, which stalls.
inline float SumAsFloat(uint32_t sum)
{
    return sum <= INT32_MAX ? static_cast<float>(static_cast<int32_t>(sum)) : static_cast<float>(sum);
}

void FinaliseGeneric(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm)
{
    const float clamp = static_cast<float>(noiseTerm);
    for (int j = 0; j < count; ++j) {
        // Both sums are read before either slot is overwritten with its float result.
        const long double s1 = SumAsFloat(LoadAs<uint32_t>(meanRow, j));
        const long double s2 = SumAsFloat(LoadAs<uint32_t>(varianceRow, j));
        // V is S2 - S1 x S1 / N, which is N times the variance. For samples 10, 10, 10 and 14, S1
        // is 44 and S2 is 496, so V is 496 - 484 = 12 and the mean is 11.
        float v = static_cast<float>(s2 - s1 * s1 * inverseN);
        if (v < clamp)
            v = clamp;
        StoreAs<float>(varianceRow, j, v);
        StoreAs<float>(meanRow, j, static_cast<float>(s1 * inverseN));
    }
}

void ApplyGeneric(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                  long double noiseTerm)
{
    const long double n = static_cast<double>(noiseTerm);
    for (int x = 0; x < count; ++x) {
        const long double m = LoadAs<float>(meanRow, x);
        const long double v = LoadAs<float>(varianceRow, x);
        // V was clamped to n rounded to a float, which may lie just below n itself.
        const long double excess = v > n ? v - n : 0.0L;
        // The weight lies between 0 and 1, so the result stays between mean and pixel and fits a
        // byte. With V 12, n 3, mean 11 and pixel 14 it is 11 + 0.75 x 3 = 13.25, truncated to 13.
        // The test for 0 avoids dividing by it.
        const long double value = v == 0.0L ? m : m + excess / v * (pixels[x] - m);
        out[x] = static_cast<BYTE>(static_cast<int>(value));
    }
}

// Filled by position, so the order must follow the members of ImgWienerArithmetic.
const ImgWienerArithmetic kGenericArithmetic = {ImgWienerNextSums_Generic, NoiseTermExtended, FinaliseGeneric, ApplyGeneric,
                                                ImgMeanFloat_Generic};

} // namespace

ImgStatus ImgCheckMeanArgs(const float* p, int count, const float* mean)
{
    if (!p || !mean)
        return IMG_ERR_NULL_POINTER;
    if (count <= 0)
        return IMG_ERR_SIZE;
    return IMG_OK;
}

// The differences of the entering and leaving runs slide along the row.
void ImgWienerNextSums_Generic(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                               const float* sums2, float* next1, float* next2, int count)
{
    RunSums entering = SumRun(enteringRow, maskWidth);
    RunSums leaving = SumRun(leavingRow, maskWidth);
    for (int j = 0; j < count; ++j) {
        // Sliding before use, not after it, keeps the reads within the last window.
        if (j > 0) {
            SlideRun(entering, enteringRow + j - 1, maskWidth);
            SlideRun(leaving, leavingRow + j - 1, maskWidth);
        }
        // Unsigned arithmetic gives the right sum even where an intermediate value wraps.
        StoreAs<uint32_t>(next1, j, LoadAs<uint32_t>(sums1, j) + entering.s1 - leaving.s1);
        StoreAs<uint32_t>(next2, j, LoadAs<uint32_t>(sums2, j) + entering.s2 - leaving.s2);
    }
}

// Runs one pass over the rows when the caller supplies a noise level and two when it must be
// estimated. On an argument error it returns before touching dst or noise.
ImgStatus ImgWienerFilterWith(const ImgWienerArithmetic& arithmetic, const BYTE* src, int srcStep, BYTE* dst,
                              int dstStep, int roiWidth, int roiHeight, int maskWidth, int maskHeight, int anchorX,
                              int anchorY, float* noise, BYTE* buffer)
{
    const ImgStatus status = CheckFilterArgs(src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth, maskHeight,
                                             anchorX, anchorY, noise, buffer);
    if (status != IMG_OK)
        return status;
    const int n = maskWidth * maskHeight;
    const float inverseN = 1.0f / static_cast<float>(n);
    WienerRows rows(src, srcStep, roiWidth, roiHeight, maskWidth, maskHeight, anchorX, anchorY, buffer);
    long double noiseTerm;
    if (*noise >= kEstimateThreshold) {
        noiseTerm = arithmetic.noiseTerm(*noise, maskWidth, maskHeight);
    } else {
        // The estimate pass uses the same row buffers; the loop below starts again at row 0 and
        // rebuilds them. The estimate is then divided by 65025 and n and handed back through noise
        // in the caller's 0 to 1 scale.
        noiseTerm = EstimateNoiseTerm(rows, arithmetic, roiWidth, roiHeight, inverseN);
        *noise = static_cast<float>(kInverseFullScaleSquared * static_cast<double>(noiseTerm) * (1.0 / n));
    }
    for (int y = 0; y < roiHeight; ++y) {
        // Statistics comes first because apply needs the finalised rows. Later calls still read
        // source rows above y when m_up is above 0, so dst must not overlap src.
        rows.Statistics(y, arithmetic, inverseN, noiseTerm);
        arithmetic.apply(src + static_cast<ptrdiff_t>(srcStep) * y, rows.Mean(y), rows.Variance(y),
                         dst + static_cast<ptrdiff_t>(dstStep) * y, roiWidth, noiseTerm);
    }
    return IMG_OK;
}

ImgStatus ImgWienerBufferSize_Generic(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels,
                                      int* size)
{
    return BufferSize(roiWidth, roiHeight, maskWidth, maskHeight, channels, size);
}

ImgStatus ImgWienerFilter8u_Generic(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                    int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                    float* noise, BYTE* buffer)
{
    return ImgWienerFilterWith(kGenericArithmetic, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY, noise, buffer);
}

// The last parameter, the hint, is ignored here.
ImgStatus ImgMeanFloat_Generic(const float* p, int count, float* mean, int)
{
    const ImgStatus status = ImgCheckMeanArgs(p, count, mean);
    if (status != IMG_OK)
        return status;
    // Two partial sums take alternate elements and the rest is added after they are joined: with
    // count 6, elements 0 and 2 go to even, 1 and 3 to odd, and 4 and 5 straight to total. Only
    // the final quotient is rounded to a float.
    long double even = 0.0L, odd = 0.0L;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        even += p[i];
        odd += p[i + 1];
        even += p[i + 2];
        odd += p[i + 3];
    }
    long double total = even + odd;
    for (; i < count; ++i)
        total += p[i];
    *mean = static_cast<float>(total / count);
    return IMG_OK;
}
