/*
 * Computes at compile time the per-sample terms and clip table of the scalar lookups and the
 * constant vectors of the SIMD formulas. Scalar kernels sum a pixel's entries, shift right by 6
 * and clip by table. The header's extern declarations give these constexpr objects external
 * linkage.
 */
#include "kernels/yuv/YuvToRgb.h"

namespace {

constexpr int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// In 1/64 units, rounded by adding 0.5 and truncating toward zero.
constexpr int16_t Fixed6(double factor, int value)
{
    // Negative products land one above the nearest integer at times: -0.391 at 112 is -2802.69 and
    // gives -2802, not -2803.
    return static_cast<int16_t>(factor * 64 * value + 0.5);
}

constexpr YuvToRgbTables BuildTables()
{
    // Zeroing keeps the lanes not assigned below, such as red in u and blue in v, at 0.
    YuvToRgbTables t{};
    for (int s = 0; s < 256; ++s) {
        const int16_t luma = Fixed6(1.164, Clamp(s, 16, 235) - 16);
        t.y[s][LANE_BLUE] = luma;
        t.y[s][LANE_GREEN] = luma;
        t.y[s][LANE_RED] = luma;
        const int chroma = Clamp(s, 16, 240) - 128;
        t.u[s][LANE_BLUE] = Fixed6(2.018, chroma);
        t.u[s][LANE_GREEN] = Fixed6(-0.391, chroma);
        t.v[s][LANE_GREEN] = Fixed6(-0.813, chroma);
        t.v[s][LANE_RED] = Fixed6(1.596, chroma);
    }
    // Blue has the widest sums, -14464 to 30780, which shift to -226 and 480, inside the table.
    for (int i = 0; i < CLIP_TABLE_SIZE; ++i)
        t.clip[i] = static_cast<BYTE>(Clamp(i - CLIP_ORIGIN, 0, 255));
    return t;
}

constexpr SimdVector Splat(int16_t lane)
{
    return {{lane, lane, lane, lane, lane, lane, lane, lane}};
}

constexpr SimdVector Alternate(int16_t even, int16_t odd)
{
    return {{even, odd, even, odd, even, odd, even, odd}};
}

constexpr int16_t kAllBits = -1;

} // namespace

constexpr YuvToRgbTables g_yuvToRgbTables = BuildTables();

const BYTE (&g_clipTable)[CLIP_TABLE_SIZE] = g_yuvToRgbTables.clip;

// Initialisers follow member order; patterns repeat within four lanes because MMX reads only the
// first 8 bytes.
constexpr YuvToRgbConstants g_yuvToRgbConstants = {
    Splat(0x00FF),
    Splat(16),
    Splat(128),
    Splat(74),
    Alternate(129, -52),
    Alternate(-25, 102),
    Splat(static_cast<int16_t>(0xFF00)),
    Alternate(kAllBits, 0),
    Alternate(0, kAllBits),
    {{kAllBits, kAllBits, 0, 0, kAllBits, kAllBits, 0, 0}},
    {{0, 0, kAllBits, kAllBits, 0, 0, kAllBits, kAllBits}},
};

// For Y 235, (219 << 3) * 9535 >> 16 = 254.
constexpr YuvToRgbQ13Constants g_yuvToRgbQ13Constants = {
    Splat(0x1010),
    Splat(0x00FF),
    Splat(static_cast<int16_t>(0xFF00)),
    Splat(8),
    Splat(2048),
    Splat(128),
    Splat(9535),
    Splat(16531),
    Splat(-3203),
    Splat(13074),
    Splat(-6660),
};

constexpr Rgb565PackMasks g_rgb565PackMasks = {
    Splat(static_cast<int16_t>(0xF8F8)),
    Splat(static_cast<int16_t>(0xFCFC)),
};

static_assert(sizeof(YuvToRgbTables) == 7168, "three tables of 256 eight-byte entries and the clip table");
