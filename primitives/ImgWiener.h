// Internals of the adaptive noise filter: the arithmetic each variant plugs into the
// shared row walk.
#ifndef NEMBRILL_PRIMITIVES_IMGWIENER_H
#define NEMBRILL_PRIMITIVES_IMGWIENER_H

#include "primitives/ImgImplementations.h"

// A mean row and a variance row hold the raw window sums S1 and S2 as 32-bit integers
// until they are finalised in place into the local mean M and the clamped variance V.
struct ImgWienerArithmetic {
    // The raw sums of the next output row: per column, the sums of the current row plus
    // the window's samples (and squares) in the entering row minus those in the leaving row.
    void (*nextSums)(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                     const float* sums2, float* next1, float* next2, int count);
    // n = noise x 65025 x maskWidth x maskHeight, in the variant's precision.
    long double (*noiseTerm)(float noise, int maskWidth, int maskHeight);
    void (*finalise)(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm);
    // out(x) = M + (V - n) / V x (p(x) - M), or M where V is 0.
    void (*apply)(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                  long double noiseTerm);
    ImgStatus (*mean)(const float* p, int count, float* mean, int hint);
};

ImgStatus ImgWienerFilterWith(const ImgWienerArithmetic& arithmetic, const BYTE* src, int srcStep, BYTE* dst,
                              int dstStep, int roiWidth, int roiHeight, int maskWidth, int maskHeight, int anchorX,
                              int anchorY, float* noise, BYTE* buffer);

// The noise term of the SIMD variants: ((noise x 65025) x maskWidth) x maskHeight in single precision.
long double ImgWienerNoiseTermSingle(float noise, int maskWidth, int maskHeight);

// IMG_ERR_NULL_POINTER or IMG_ERR_SIZE for the arguments of a mean, else IMG_OK.
ImgStatus ImgCheckMeanArgs(const float* p, int count, const float* mean);
ImgStatus ImgMeanFloat_Generic(const float* p, int count, float* mean, int hint);
ImgStatus ImgMeanFloat_SSE(const float* p, int count, float* mean, int hint);
ImgStatus ImgMeanFloat_SSE2(const float* p, int count, float* mean, int hint);
ImgStatus ImgMeanFloat_SSE3(const float* p, int count, float* mean, int hint);
// The blocked single-precision sum of the SIMD means; p is 16-byte aligned from some element on.
long double ImgBlockedSum_SSE(const float* p, int count);

void ImgWienerNextSums_Generic(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                               const float* sums2, float* next1, float* next2, int count);
void ImgWienerNextSums_SSE(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                           const float* sums2, float* next1, float* next2, int count);
void ImgWienerNextSums_SSE2(const BYTE* enteringRow, const BYTE* leavingRow, int maskWidth, const float* sums1,
                            const float* sums2, float* next1, float* next2, int count);
void ImgWienerFinalise_SSE(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm);
void ImgWienerApply_SSE(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                        long double noiseTerm);
void ImgWienerFinalise_SSE2(float* meanRow, float* varianceRow, int count, float inverseN, long double noiseTerm);
void ImgWienerApply_SSE2(const BYTE* pixels, const float* meanRow, const float* varianceRow, BYTE* out, int count,
                         long double noiseTerm);

#endif
