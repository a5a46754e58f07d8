/*
 * Writes fills, borders and blends into surfaces. BlendLayoutOf turns a surface's pixel format
 * into a layout; BlendRows takes that layout, asks StepOf for its strides and hands each unmasked
 * step to WritePixel. For fills, ColorRefToYuy2 makes the value that FillMacropixels repeats,
 * while ColorFillFor prepares the DirectDraw effect for RGB. The row writers take plain pointers,
 * so the caller must keep the memory locked and large enough.
 */
#include "render/SurfaceDrawing.h"

namespace {

// The weights are alpha and 255 - alpha with a truncating shift: dst 100, src 200 and alpha 128
// give 38300 >> 8 = 149.
inline BYTE BlendByte(BYTE dst, BYTE src, int alpha)
{
    return static_cast<BYTE>((dst * (255 - alpha) + src * alpha) >> 8);
}

struct BlendStep {
    int pixelsPerStep;
    int imageBytes;
    int surfaceBytes;
};

BlendStep StepOf(BlendLayout layout)
{
    switch (layout) {
    case BLEND_YUY2: return {2, 4, 4};
    case BLEND_RGB32: return {1, 3, 4};
    case BLEND_RGB24: return {1, 3, 3};
    default: return {1, 3, 2};
    }
}

void WritePixel(BlendLayout layout, BYTE* dst, const BYTE* src, int alpha)
{
    switch (layout) {
    case BLEND_YUY2:
        for (int i = 0; i < 4; ++i)
            dst[i] = BlendByte(dst[i], src[i], alpha);
        break;
    case BLEND_RGB32:
        for (int i = 0; i < 3; ++i)
            dst[i] = BlendByte(dst[i], src[i], alpha);
        dst[3] = 0;
        break;
    case BLEND_RGB24:
        for (int i = 0; i < 3; ++i)
            dst[i] = BlendByte(dst[i], src[i], alpha);
        break;
    case BLEND_RGB565: {
        // Image bytes run B, G, R, so src[2] is red; the word is stored low byte first.
        const WORD word = ToR5G6B5(src[2], src[1], src[0]);
        dst[0] = static_cast<BYTE>(word);
        dst[1] = static_cast<BYTE>(word >> 8);
        break;
    }
    }
}

} // namespace

int RectWidth(const RECT& rect)
{
    return rect.right - rect.left;
}

int RectHeight(const RECT& rect)
{
    return rect.bottom - rect.top;
}

bool StartsOnPixelPair(const RECT& rect)
{
    return (rect.left & 1) == 0;
}

bool IsYuy2Surface(const DDPIXELFORMAT& format)
{
    return format.dwFourCC == MAKEFOURCC('Y', 'U', 'Y', '2');
}

bool BlendLayoutOf(const DDPIXELFORMAT& format, BlendLayout* layout)
{
    // Tested before the flags, because a FOURCC format does not carry the plain DDPF_RGB value
    // required below.
    if (IsYuy2Surface(format)) {
        *layout = BLEND_YUY2;
        return true;
    }
    if (format.dwFlags != DDPF_RGB)
        return false;
    switch (format.dwRGBBitCount) {
    case 32: *layout = BLEND_RGB32; return true;
    case 24: *layout = BLEND_RGB24; return true;
    case 16: *layout = BLEND_RGB565; return true;
    default: return false;
    }
}

DWORD ColorRefToYuy2(COLORREF color)
{
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    // White gives Y 235 and U = V = 128, so the macropixel is 0x80EB80EB; black gives 0x80108010.
    const DWORD y = static_cast<BYTE>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    const DWORD u = static_cast<BYTE>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    const DWORD v = static_cast<BYTE>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    return y | u << 8 | y << 16 | v << 24;
}

WORD ToR5G6B5(int r, int g, int b)
{
    return static_cast<WORD>(((r & 0xff) >> 3) << 11 | ((g & 0xff) >> 2) << 5 | ((b & 0xff) >> 3));
}

DWORD ToRgbFillValue(int r, int g, int b)
{
    return static_cast<DWORD>((r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff));
}

bool ColorFillFor(const DDPIXELFORMAT& format, int r, int g, int b, DDBLTFX* fx)
{
    ZeroMemory(fx, sizeof(*fx));
    fx->dwSize = sizeof(*fx);
    switch (format.dwRGBBitCount) {
    case 16: fx->dwFillColor = ToR5G6B5(r, g, b); return true;
    case 24:
    case 32: fx->dwFillColor = ToRgbFillValue(r, g, b); return true;
    default: return false;
    }
}

void FillMacropixels(BYTE* bits, LONG pitch, int pairs, int rows, DWORD macropixel)
{
    for (int y = 0; y < rows; ++y) {
        // Pitch counts bytes, so the row address is formed before the cast to DWORD.
        DWORD* row = reinterpret_cast<DWORD*>(bits + static_cast<ptrdiff_t>(pitch) * y);
        for (int i = 0; i < pairs; ++i)
            row[i] = macropixel;
    }
}

void FrameRectNested(HDC dc, const RECT& rect, int thickness, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ previous = SelectObject(dc, brush);
    RECT frame = rect;
    for (int i = 0; i < thickness; ++i) {
        FrameRect(dc, &frame, brush);
        InflateRect(&frame, -1, -1);
    }
    // A brush still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(brush);
}

void BlendRows(BlendLayout layout, BYTE* bits, LONG pitch, const BYTE* image, const BYTE* mask, int width,
               int rows, int alpha)
{
    const BlendStep step = StepOf(layout);
    // An odd YUY2 width rounds down, leaving the last pixel unwritten: width 7 gives 3 pairs.
    const int steps = width / step.pixelsPerStep;
    alpha &= 0xffff;
    for (int y = 0; y < rows; ++y) {
        BYTE* dst = bits + static_cast<ptrdiff_t>(pitch) * y;
        // Multiplying before dividing keeps odd YUY2 rows right: width 7 is 7 * 4 / 2 = 14 bytes.
        const BYTE* src = image + static_cast<ptrdiff_t>(y) * width * step.imageBytes / step.pixelsPerStep;
        const BYTE* maskRow = mask ? mask + static_cast<ptrdiff_t>(y) * width : nullptr;
        for (int i = 0; i < steps; ++i) {
            if (!maskRow || maskRow[i * step.pixelsPerStep])
                WritePixel(layout, dst + i * step.surfaceBytes, src + i * step.imageBytes, alpha);
        }
    }
}
