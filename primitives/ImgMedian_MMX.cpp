// MMX median kernels (8 outputs per register, SSE byte minimum and maximum) and the
// streaming MMX row copy.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

#include "primitives/ImgMedian.h"

namespace {

// Wraps one 8-byte MMX register as eight unsigned byte lanes. It stands above the include of
// ImgMedianNetworks.inl, whose text lands in this same unnamed namespace and can then use it.
struct Lanes {
    typedef __m64 Reg;
    static const int kCount = 8;

    // memcpy permits any alignment, which matters because window samples start at arbitrary
    // addresses.
    static inline Reg Load(const BYTE* p)
    {
        Reg v;
        memcpy(&v, p, sizeof(v));
        return v;
    }
    static inline void Store(BYTE* p, Reg v) { memcpy(p, &v, sizeof(v)); }
    // Bypasses the cache and is weakly ordered, so a Fence is needed before other code may rely on
    // the order of these stores.
    static inline void Stream(BYTE* p, Reg v) { _mm_stream_pi(reinterpret_cast<__m64*>(p), v); }
    static inline void Fence() { _mm_sfence(); }
    static inline Reg Min(Reg a, Reg b) { return _mm_min_pu8(a, b); }
    static inline Reg Max(Reg a, Reg b) { return _mm_max_pu8(a, b); }
    static inline Reg Or(Reg a, Reg b) { return _mm_or_si64(a, b); }
    // Shifts by whole lanes: Down<1> moves lane 1 into lane 0 and fills lane 7 with zero. K is a
    // template argument, so the bit count 8 * K is a compile-time constant.
    template <int K>
    static inline Reg Down(Reg v) { return _mm_srli_si64(v, 8 * K); }
    template <int K>
    static inline Reg Up(Reg v) { return _mm_slli_si64(v, 8 * K); }
};

#include "primitives/ImgMedianNetworks.inl"

// True when a row cannot fill even one register; width 8 is the first that runs the block kernels.
static inline bool Narrow(int roiWidth)
{
    return roiWidth < Lanes::kCount;
}

static inline void CopyBytes(const BYTE* src, BYTE* dst, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

static inline void Stream8(const BYTE* src, BYTE* dst)
{
    Lanes::Stream(dst, Lanes::Load(src));
}

} // namespace

void ImgRowCopy_SSE(const BYTE* src, BYTE* dst, int length)
{
    // Too short for one full register, so the 8-byte head store below would overrun the row.
    if (length < 8) {
        CopyBytes(src, dst, length);
    } else {
        const int misalignment = static_cast<int>(reinterpret_cast<uintptr_t>(dst) % 8);
        if (misalignment != 0) {
            // Stores 8 unaligned bytes but advances only to the next boundary. With a misalignment
            // of 3 it moves on by 5, and the first streamed store rewrites the other 3 bytes with
            // the same values. At most 7 of at least 8 bytes are consumed, so length stays
            // positive.
            Lanes::Store(dst, Lanes::Load(src));
            const int advance = 8 - misalignment;
            src += advance;
            dst += advance;
            length -= advance;
        }
        for (; length >= 64; length -= 64, src += 64, dst += 64) {
            for (int i = 0; i < 64; i += 8)
                Stream8(src + i, dst + i);
        }
        // Fewer than 64 bytes remain, so each piece size is needed at most once: 60 goes as 32, 16
        // and 8, leaving 4 for the step below.
        for (int piece = 32; piece >= 8; piece /= 2) {
            if (length >= piece) {
                for (int i = 0; i < piece; i += 8)
                    Stream8(src + i, dst + i);
                src += piece;
                dst += piece;
                length -= piece;
            }
        }
        if (length >= 4) {
            memcpy(dst, src, 4);
            src += 4;
            dst += 4;
            length -= 4;
        }
        // At most 3 bytes are left here.
        CopyBytes(src, dst, length);
    }
    // Makes the streamed stores visible ahead of any later store.
    _mm_sfence();
    // MMX shares its registers with the x87 unit; without this, later x87 floating-point code
    // could fail.
    _mm_empty();
}

void ImgMedian1x3_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    // The scalar path returns before this function touches an MMX register, so it needs no
    // _mm_empty. The other kernels follow the same pattern.
    if (Narrow(roiWidth)) {
        ImgMedian1xN_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_1X3);
        return;
    }
    RunBlocks<Block1x3>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}

void ImgMedian1x5_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth)) {
        ImgMedian1xN_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_1X5);
        return;
    }
    RunBlocks<Block1x5>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}

void ImgMedian3x1_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    // The generic row routine repeats the argument checks that RunLineKernel has already made.
    if (Narrow(roiWidth)) {
        ImgMedianRow_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_3X1);
        return;
    }
    RunBlocks<Block3x1>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}

void ImgMedian5x1_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth)) {
        ImgMedianRow_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_5X1);
        return;
    }
    RunBlocks<Block5x1>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}

void ImgMedian3x3_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    if (Narrow(roiWidth)) {
        ImgMedianSquare_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_3X3);
        return;
    }
    RunBlocks<Block3x3>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}

void ImgMedian5x5_SSE(const BYTE* centre, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight)
{
    // Narrow 5x5 regions go through the sliding histogram of ImgMedianSquare_Generic.
    if (Narrow(roiWidth)) {
        ImgMedianSquare_Generic(centre, srcStep, dst, dstStep, roiWidth, roiHeight, MASK_5X5);
        return;
    }
    RunBlocks<Block5x5>(centre, srcStep, dst, dstStep, roiWidth, roiHeight);
    _mm_empty();
}
