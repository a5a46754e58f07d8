// YUV-to-RGB arithmetic shared by every YUV-source kernel family: the lookup tables of the
// scalar kernels, the constant vectors of the SIMD kernels, pixel packing and the rules by
// which a YUY2-source kernel samples its source. The helpers have internal linkage so that
// the processor-specific kernel files may include them too.
#ifndef NEMBRILL_KERNELS_YUV_YUVTORGB_H
#define NEMBRILL_KERNELS_YUV_YUVTORGB_H

#include <cstddef>
#include <cstdint>

#include "kernels/KernelShape.h"
#include "nembrill/Types.h"

// Lanes of a table entry, in 1/64 units.
enum { LANE_BLUE, LANE_GREEN, LANE_RED, LANE_UNUSED, LANES_PER_ENTRY };

enum { CLIP_TABLE_SIZE = 1024, CLIP_ORIGIN = 511 };

enum { YUY2_PIXEL_BYTES = 2 };

struct YuvToRgbTables {
    int16_t y[256][LANES_PER_ENTRY];
    int16_t u[256][LANES_PER_ENTRY];
    int16_t v[256][LANES_PER_ENTRY];
    BYTE clip[CLIP_TABLE_SIZE];
};

extern const YuvToRgbTables g_yuvToRgbTables;

// clamp(k, 0, 255) at CLIP_ORIGIN + k, for k from -511 to 512.
extern const BYTE (&g_clipTable)[CLIP_TABLE_SIZE];

struct alignas(16) SimdVector {
    int16_t lanes[8];
};

// The constants of the SIMD formula, then the lane masks with which three-byte pixels are
// assembled. The MMX kernels read the first 8 bytes of each vector.
struct YuvToRgbConstants {
    SimdVector lumaMask;
    SimdVector lumaOffset;
    SimdVector chromaOffset;
    SimdVector lumaFactor;
    SimdVector blueAndGreenFromVFactors;
    SimdVector greenFromUAndRedFactors;
    SimdVector highByteMask;
    SimdVector low16Of32Mask;
    SimdVector high16Of32Mask;
    SimdVector low32Of64Mask;
    SimdVector high32Of64Mask;
};

extern const YuvToRgbConstants g_yuvToRgbConstants;

// The constants of the Q13 form of the YV12-to-RGB24 SIMD kernels: each product is the high
// half of the signed product of the operand shifted left by 3 with a factor in 1/8192 units.
struct YuvToRgbQ13Constants {
    SimdVector lumaOffsetBytes; // 16 in every byte
    SimdVector evenLumaMask;    // 0x00FF in every lane: keeps the even luma bytes
    SimdVector oddLumaMask;     // 0xFF00 in every lane: keeps the odd luma bytes
    SimdVector eight;           // 8: shifts left by 3 in a multiplication
    SimdVector oddLumaToShifted; // 2048: an odd luma byte times 2048, high half, is the byte << 3
    SimdVector chromaOffset;    // 128 in every lane
    SimdVector lumaFactor;      // 9535: 1.164
    SimdVector blueFromU;       // 16531: 2.018
    SimdVector greenFromU;      // -3203: -0.391
    SimdVector redFromV;        // 13074: 1.596
    SimdVector greenFromV;      // -6660: -0.813
};

extern const YuvToRgbQ13Constants g_yuvToRgbQ13Constants;

// Bytes masked before an RGB565 word is assembled: red and blue keep their top five bits,
// green its top six.
struct Rgb565PackMasks {
    SimdVector redAndBlue;
    SimdVector green;
};

extern const Rgb565PackMasks g_rgb565PackMasks;

struct RgbBytes {
    BYTE blue;
    BYTE green;
    BYTE red;
};

// The chroma terms that both pixels of a pair share.
struct ChromaTerms {
    int blue;
    int green;
    int red;
};

// Samples of one destination pixel pair.
struct YuvPair {
    int y0;
    int y1;
    int u;
    int v;
};

struct RgbPair {
    RgbBytes first;
    RgbBytes second;
};

namespace {

KERNEL_INLINE ChromaTerms LookUpChroma(int u, int v)
{
    const int16_t* uEntry = g_yuvToRgbTables.u[u];
    const int16_t* vEntry = g_yuvToRgbTables.v[v];
    ChromaTerms terms;
    terms.blue = uEntry[LANE_BLUE];
    terms.green = uEntry[LANE_GREEN] + vEntry[LANE_GREEN];
    terms.red = vEntry[LANE_RED];
    return terms;
}

KERNEL_INLINE BYTE ClipShifted(int sum)
{
    return g_clipTable[CLIP_ORIGIN + (sum >> 6)];
}

// Table conversion of one pixel.
KERNEL_INLINE RgbBytes TableConvert(int y, const ChromaTerms& chroma)
{
    const int luma = g_yuvToRgbTables.y[y][LANE_BLUE];
    RgbBytes rgb;
    rgb.blue = ClipShifted(luma + chroma.blue);
    rgb.green = ClipShifted(luma + chroma.green);
    rgb.red = ClipShifted(luma + chroma.red);
    return rgb;
}

KERNEL_INLINE RgbPair TableConvertPair(const YuvPair& pair)
{
    const ChromaTerms chroma = LookUpChroma(pair.u, pair.v);
    RgbPair rgb;
    rgb.first = TableConvert(pair.y0, chroma);
    rgb.second = TableConvert(pair.y1, chroma);
    return rgb;
}

KERNEL_INLINE void PackRgb24(BYTE* out, const RgbBytes& rgb)
{
    out[0] = rgb.blue;
    out[1] = rgb.green;
    out[2] = rgb.red;
}

KERNEL_INLINE void PackRgb32(BYTE* out, const RgbBytes& rgb)
{
    PackRgb24(out, rgb);
    out[3] = 0;
}

KERNEL_INLINE void PackRgb565(BYTE* out, const RgbBytes& rgb)
{
    const unsigned word = (rgb.red >> 3) << 11 | (rgb.green >> 2) << 5 | (rgb.blue >> 3);
    out[0] = static_cast<BYTE>(word);
    out[1] = static_cast<BYTE>(word >> 8);
}

// A YUY2 source of Hf x Vf pixel blocks under a destination of dstPixelBytes per pixel.
template <int Hf, int Vf>
KERNEL_INLINE BlockMap MapYuy2Blocks(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch,
                                     int dstPixelBytes, int fieldDivisor)
{
    return MapBlocks<Hf, Vf>(src, srcPitch, dst, width, height, dstPitch, YUY2_PIXEL_BYTES, dstPixelBytes,
                             fieldDivisor);
}

// Point sampling of the block of a destination pair that starts at block (first row):
// the Y of its first and of its middle source pixel, the chroma of its first source pair.
template <int Hf>
KERNEL_INLINE YuvPair PointSample(const BYTE* block)
{
    YuvPair pair;
    pair.y0 = block[0];
    pair.y1 = block[2 * Hf];
    pair.u = block[1];
    pair.v = block[3];
    return pair;
}

// Box average of the block of a destination pair at byte offset of the rows read: exact
// sums shifted right by shift, log2 of the samples per value (truncated).
template <int Hf>
KERNEL_INLINE YuvPair BoxAverage(const BYTE* const* rows, int rowCount, int shift, ptrdiff_t offset)
{
    int y0 = 0, y1 = 0, u = 0, v = 0;
    for (int r = 0; r < rowCount; ++r) {
        const BYTE* block = rows[r] + offset;
        for (int i = 0; i < Hf; ++i) {
            y0 += block[2 * i];
            y1 += block[2 * (Hf + i)];
            u += block[4 * i + 1];
            v += block[4 * i + 3];
        }
    }
    YuvPair pair;
    pair.y0 = y0 >> shift;
    pair.y1 = y1 >> shift;
    pair.u = u >> shift;
    pair.v = v >> shift;
    return pair;
}

// The frame walk of the scalar YUY2-source kernels of factors Hf x Vf: for every
// destination pair, convertPair(rows, source byte offset, destination pair) with the block
// rows read in reading order.
template <int Hf, int Vf, class ConvertPair>
KERNEL_INLINE void WalkYuy2Pairs(const BlockMap& map, ConvertPair convertPair)
{
    const int pairs = map.width / 2;
    const BYTE* block[Vf];
    for (int r = 0; r < map.rows; ++r) {
        for (int k = 0; k < map.blockRows.count; ++k)
            block[k] = map.BlockRow(r, k, Vf);
        BYTE* out = map.OutRow(r);
        for (int j = 0; j < pairs; ++j)
            convertPair(block, static_cast<ptrdiff_t>(4 * Hf) * j, out + 2 * map.dstPixelBytes * j);
    }
}

} // namespace

#endif
