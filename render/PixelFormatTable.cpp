/*
 * Holds one DirectDraw pixel format per PixelFormat value and matches surface formats against it,
 * range-checking the value before it indexes the table.
 */
#include "render/PixelFormatTable.h"

#define RGB_ROW(bits, red, green, blue) {sizeof(DDPIXELFORMAT), DDPF_RGB, 0, {bits}, {red}, {green}, {blue}, {0}}
#define FOURCC_ROW(a, b, c, d) {sizeof(DDPIXELFORMAT), DDPF_FOURCC, MAKEFOURCC(a, b, c, d), {0}, {0}, {0}, {0}, {0}}

// Indexed by PixelFormat value, so the rows must keep the enum's order.
const DDPIXELFORMAT g_pixelFormatTable[PF_NONE] = {
    RGB_ROW(16, 0x7c00, 0x03e0, 0x001f),
    RGB_ROW(16, 0xf800, 0x07e0, 0x001f),
    FOURCC_ROW('Y', 'U', 'Y', '2'),
    FOURCC_ROW('U', 'Y', 'V', 'Y'),
    FOURCC_ROW('I', 'Y', 'U', 'V'),
    FOURCC_ROW('V', '6', '5', '5'),
    RGB_ROW(24, 0xff0000, 0x00ff00, 0x0000ff),
    RGB_ROW(32, 0xff0000, 0x00ff00, 0x0000ff),
    FOURCC_ROW('Y', 'V', '1', '2'),
};

bool HasPixelFormatRow(int format)
{
    return format >= 0 && format < PF_NONE;
}

bool IsRgbRequest(int format)
{
    return format == PF_RGB555 || format == PF_RGB565 || format == PF_RGB24 || format == PF_RGB32;
}

bool MatchesPixelFormatRow(const DDPIXELFORMAT& actual, int format)
{
    if (!HasPixelFormatRow(format))
        return false;
    const DDPIXELFORMAT& row = g_pixelFormatTable[format];
    // Exact comparison: a surface with an extra flag, such as alpha, does not match.
    if (actual.dwFlags != row.dwFlags)
        return false;
    // The bit count and masks of FOURCC rows are zero here, so only the code is compared.
    if (row.dwFlags == DDPF_FOURCC)
        return actual.dwFourCC == row.dwFourCC;
    return actual.dwRGBBitCount == row.dwRGBBitCount && actual.dwRBitMask == row.dwRBitMask
        && actual.dwGBitMask == row.dwGBitMask && actual.dwBBitMask == row.dwBBitMask;
}
