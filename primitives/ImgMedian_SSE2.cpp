// SSE2 median kernels: 16 outputs per register.
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

#include "primitives/ImgMedian.h"

namespace {

// Declared ahead of the .inl include below and in the same unnamed namespace, so that code there
// can name Lanes and its register operations.
struct Lanes {
    typedef __m128i Reg;
    static const int kCount = 16;

    static inline Reg Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static inline void Store(BYTE* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Needs a 16-byte aligned p and faults otherwise. Streaming stores are weakly ordered, so
    // Fence has to follow them before later stores may count on their being visible.
    static inline void Stream(BYTE* p, Reg v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
    static inline void Fence() { _mm_sfence(); }
    // The unsigned compare matters: as signed bytes 200 would be -56 and would sort below 100.
    static inline Reg Min(Reg a, Reg b) { return _mm_min_epu8(a, b); }
    static inline Reg Max(Reg a, Reg b) { return _mm_max_epu8(a, b); }
    static inline Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    // Byte i receives byte i + K and the top K bytes become zero. Or can join both shifts:
    // Down<1>(a) with Up<15>(b) gives bytes 1 to 15 of a, then byte 0 of b.
    template <int K>
    static inline Reg Down(Reg v) { return _mm_srli_si128(v, K); }
    template <int K>
    static inline Reg Up(Reg v) { return _mm_slli_si128(v, K); }
};

#include "primitives/ImgMedianNetworks.inl"

// A row of 15 pixels cannot hold one whole 16-byte store, so it takes the generic path; 16 is the
// first width that goes to the block code.
static inline bool Narrow(int roiWidth)
{
    return roiWidth < Lanes::kCount;
}

} // namespace

// The mask constant goes only to the generic routine; on the block side the type argument selects
// the kernel.
void ImgMedian1x3_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedian1xN_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_1X3);
    else
        RunBlocks<Block1x3>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

void ImgMedian1x5_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedian1xN_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_1X5);
    else
        RunBlocks<Block1x5>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

void ImgMedian3x1_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedianRow_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_3X1);
    else
        RunBlocks<Block3x1>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

void ImgMedian5x1_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedianRow_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_5X1);
    else
        RunBlocks<Block5x1>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

void ImgMedian3x3_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedianSquare_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_3X3);
    else
        RunBlocks<Block3x3>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

// Differs from ImgMedian3x3_SSE2 only in the CACHED_BLOCKS argument, so below 16 pixels both make
// the same call.
void ImgMedian3x3Cached_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth,
                             int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedianSquare_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_3X3);
    else
        RunBlocks<Block3x3, CACHED_BLOCKS>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}

void ImgMedian5x5_SSE2(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth))
        ImgMedianSquare_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_5X5);
    else
        RunBlocks<Block5x5>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
}
