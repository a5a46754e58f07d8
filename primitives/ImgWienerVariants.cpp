// The arithmetic tables, means and front ends of the SSE, SSE2 and SSE3 variants.
#include "primitives/ImgWiener.h"

namespace {

// Eight extended accumulators fed eight elements per step.
long double EightAccumulatorSum(const float* p, int count)
{
    // Element i of the full steps goes to acc[i % 8], and the leftovers all join acc[0]. With
    // count 19, two steps take 16 values and elements 16 to 18 go to acc[0].
    long double acc[8] = {};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int k = 0; k < 8; ++k)
            acc[k] += p[i + k];
    }
    for (; i < count; ++i)
        acc[0] += p[i];
    long double total = 0.0L;
    for (int k = 0; k < 8; ++k)
        total += acc[k];
    return total;
}

// A hint of 1 selects the blocked single-precision sum and any other value the extended one. Both
// add the same elements, so the hint changes only how the sum is rounded.
long double SimdMeanSum(const float* p, int count, int hint)
{
    return hint == 1 ? ImgBlockedSum_SSE(p, count) : EightAccumulatorSum(p, count);
}

// The initialisers are positional: next sums, noise term, finalise, apply, mean. A change to the
// member order of ImgWienerArithmetic must be repeated in all three tables.
const ImgWienerArithmetic kSseArithmetic = {ImgWienerNextSums_SSE, ImgWienerNoiseTermSingle, ImgWienerFinalise_SSE,
                                            ImgWienerApply_SSE, ImgMeanFloat_SSE};
const ImgWienerArithmetic kSse2Arithmetic = {ImgWienerNextSums_SSE2, ImgWienerNoiseTermSingle,
                                             ImgWienerFinalise_SSE2, ImgWienerApply_SSE2, ImgMeanFloat_SSE2};
// Only the mean entry differs from the SSE2 table, and that function forwards to
// ImgMeanFloat_SSE2, so both tables compute the same results.
const ImgWienerArithmetic kSse3Arithmetic = {ImgWienerNextSums_SSE2, ImgWienerNoiseTermSingle,
                                             ImgWienerFinalise_SSE2, ImgWienerApply_SSE2, ImgMeanFloat_SSE3};

} // namespace

ImgStatus ImgMeanFloat_SSE(const float* p, int count, float* mean, int hint)
{
    const ImgStatus status = ImgCheckMeanArgs(p, count, mean);
    // A rejected call returns before the sum and the division by count, and *mean is not assigned.
    if (status != IMG_OK)
        return status;
    *mean = static_cast<float>(SimdMeanSum(p, count, hint) / count);
    return IMG_OK;
}

// The sum is narrowed to double before the division, whereas ImgMeanFloat_SSE divides in long
// double. Where long double is the wider type, the two means can differ in the last bit of the
// float.
ImgStatus ImgMeanFloat_SSE2(const float* p, int count, float* mean, int hint)
{
    const ImgStatus status = ImgCheckMeanArgs(p, count, mean);
    if (status != IMG_OK)
        return status;
    *mean = static_cast<float>(static_cast<double>(SimdMeanSum(p, count, hint)) / count);
    return IMG_OK;
}

ImgStatus ImgMeanFloat_SSE3(const float* p, int count, float* mean, int hint)
{
    return ImgMeanFloat_SSE2(p, count, mean, hint);
}

ImgStatus ImgWienerFilter8u_SSE(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                                int maskWidth, int maskHeight, int anchorX, int anchorY, float* noise, BYTE* buffer)
{
    return ImgWienerFilterWith(kSseArithmetic, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY, noise, buffer);
}

ImgStatus ImgWienerFilter8u_SSE2(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                 float* noise, BYTE* buffer)
{
    return ImgWienerFilterWith(kSse2Arithmetic, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY, noise, buffer);
}

ImgStatus ImgWienerFilter8u_SSE3(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                                 int roiHeight, int maskWidth, int maskHeight, int anchorX, int anchorY,
                                 float* noise, BYTE* buffer)
{
    return ImgWienerFilterWith(kSse3Arithmetic, src, srcStep, dst, dstStep, roiWidth, roiHeight, maskWidth,
                               maskHeight, anchorX, anchorY, noise, buffer);
}

ImgStatus ImgWienerBufferSize_SSE2(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels,
                                   int* size)
{
    // The SSE2 entry has no size rule of its own, so a change to the generic rule reaches it at
    // once.
    return ImgWienerBufferSize_Generic(roiWidth, roiHeight, maskWidth, maskHeight, channels, size);
}
