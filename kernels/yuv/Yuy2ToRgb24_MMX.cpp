// The MMX tier: groups of four pixels, 8 source bytes into 12 destination bytes.
#include "kernels/yuv/Yuy2ToRgb24.h"

#include "kernels/yuv/Yuy2SourceMmx.h"

namespace {

// Packs the SIMD formula's four pixels of a group as blue, green, red.
struct Rgb24PackMmx {
    static constexpr int kBytesPerPixel = 3;

    template <int Hf>
    static KERNEL_INLINE void StoreGroupMmx(BYTE* out, const __m64* folded)
    {
        static_assert(Hf == 1, "the family's only MMX kernel converts at 1x1");
        __m64 luma, chroma;
        MmxHorizontalMeans<Hf>(folded, luma, chroma);
        MmxStoreRgb24(out, MmxYuvToRgb(luma, chroma));
    }
};

} // namespace

// The columns after the last group go to the scalar kernel.
SCALE_KERNEL(Yuy2ToRgb24_1x1_MMX)
{
    const BlockMap map = MapYuy2Blocks<1, 1>(src, srcPitch, dst, width, height, dstPitch, Rgb24PackMmx::kBytesPerPixel,
                                             NO_FIELD_RULE);
    Yuy2GroupsMmx<Rgb24PackMmx, 1, 1>(map, LeftoverKernel{&Yuy2ToRgb24_1x1, engine});
}
