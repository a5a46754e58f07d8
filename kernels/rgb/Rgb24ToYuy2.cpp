/*
 * Converts RGB24 to YUY2 in double precision and holds the factor tables of the scalar and SIMD
 * kernels. The kernel maps the frame, then ConvertRow weighs each pixel pair into two lumas and
 * one shared U and V, truncated to bytes. The SIMD kernels also call it for the columns after
 * their last group of 8.
 */
#include "kernels/rgb/Rgb24ToYuy2.h"

#include "kernels/KernelShape.h"

extern const double g_rgbToYuvFactors[RGB_TO_YUV_FACTOR_COUNT] = {
    0.5, 0.071, 0.368, 128.0, 0.148, 0.291, 0.504, 0.257, 0.439, 16.0, 0.098,
};

// The SIMD kernels read each row with an aligned load, so the 16-byte alignment must stay. The
// offset rows are 8 x 128 + 4 = 1028 and 8 x 16 + 4 = 132.
alignas(16) extern const int16_t g_rgbToYuvCoefficients[RGB_TO_YUV_VECTOR_COUNT][RGB_TO_YUV_LANES] = {
    {1052, 1052, 1052, 1052, 1052, 1052, 1052, 1052},
    {2064, 2064, 2064, 2064, 2064, 2064, 2064, 2064},
    {401, 401, 401, 401, 401, 401, 401, 401},
    {-607, 1798, -607, 1798, -607, 1798, -607, 1798},
    {-1192, -1508, -1192, -1508, -1192, -1508, -1192, -1508},
    {1798, -291, 1798, -291, 1798, -291, 1798, -291},
    {1028, 1028, 1028, 1028, 1028, 1028, 1028, 1028},
    {132, 132, 132, 132, 132, 132, 132, 132},
};

namespace {

const int kSourceBytes = 3;
const int kDestinationBytes = 2;

// The x87 unit rounds to its precision control, which a host may leave at 64 bits: held at
// 53 bits for the call, so every operation gives its IEEE double result.
class DoublePrecision {
public:
#if defined(__GNUC__) && defined(__i386__)
    DoublePrecision()
    {
        __asm__ __volatile__("fnstcw %0" : "=m"(m_saved));
        // Bits 8 and 9 select the precision, 0x200 meaning 53 bits; the host's rounding mode and
        // exception masks are kept.
        const unsigned short doubleOnly = static_cast<unsigned short>((m_saved & ~0x300) | 0x200);
        __asm__ __volatile__("fldcw %0" : : "m"(doubleOnly) : "memory");
    }
    ~DoublePrecision() { __asm__ __volatile__("fldcw %0" : : "m"(m_saved) : "memory"); }

private:
    unsigned short m_saved;
#endif
};

double F(RgbToYuvFactor factor)
{
    return g_rgbToYuvFactors[factor];
}

// Drops the fraction without clamping: with these factors luma peaks at 235.045 and chroma runs
// from 16.055 to 239.945, so the results fit a byte.
BYTE Truncated(double value)
{
    return static_cast<BYTE>(static_cast<int>(value));
}

// Pixels are B, G, R.
double Luma(const BYTE* p)
{
    return ((F(RGB_TO_YUV_Y_R) * p[2] + F(RGB_TO_YUV_Y_G) * p[1]) + F(RGB_TO_YUV_Y_B) * p[0])
        + F(RGB_TO_YUV_LUMA_OFFSET);
}

double BlueDifference(const BYTE* p)
{
    return F(RGB_TO_YUV_U_B_V_R) * p[0] - (F(RGB_TO_YUV_U_G) * p[1] + F(RGB_TO_YUV_U_R) * p[2])
        + F(RGB_TO_YUV_CHROMA_OFFSET);
}

double RedDifference(const BYTE* p)
{
    return F(RGB_TO_YUV_U_B_V_R) * p[2] - F(RGB_TO_YUV_V_G) * p[1] - F(RGB_TO_YUV_V_B) * p[0]
        + F(RGB_TO_YUV_CHROMA_OFFSET);
}

// A pair's chroma is the mean of both pixels'; a lone last pixel keeps its own Y and U.
void ConvertRow(const BYTE* in, BYTE* out, int width)
{
    const int pairs = width / 2;
    for (int i = 0; i < pairs; ++i, in += 2 * kSourceBytes, out += 4) {
        const BYTE* second = in + kSourceBytes;
        out[0] = Truncated(Luma(in));
        out[1] = Truncated((BlueDifference(in) + BlueDifference(second)) * F(RGB_TO_YUV_HALF));
        out[2] = Truncated(Luma(second));
        out[3] = Truncated((RedDifference(in) + RedDifference(second)) * F(RGB_TO_YUV_HALF));
    }
    // The loop has left both pointers at the last pixel: at width 5, two pairs took 12 source and
    // 8 output bytes, and only output bytes 8 and 9 are written here.
    if (width % 2) {
        out[0] = Truncated(Luma(in));
        out[1] = Truncated(BlueDifference(in));
    }
}

} // namespace

SCALE_KERNEL(Rgb24ToYuy2_1x1)
{
    if (width <= 0 || height == 0)
        return;
    // Must live until the last row is converted; its destructor then restores the caller's control
    // word.
    [[maybe_unused]] const DoublePrecision precision;
    const BlockMap map = MapBlocks<1, 1>(src, srcPitch, dst, width, height, dstPitch, kSourceBytes, kDestinationBytes,
                                         NO_FIELD_RULE);
    for (int y = 0; y < map.rows; ++y)
        ConvertRow(SourceRow(map.walk, y), map.OutRow(y), width);
}
