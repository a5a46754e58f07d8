// Fill, border and blend on locked surface memory and through GDI, shared by the renderers.
#ifndef NEMBRILL_RENDER_SURFACEDRAWING_H
#define NEMBRILL_RENDER_SURFACEDRAWING_H

#include <windows.h>
#include <ddraw.h>

#include "nembrill/Types.h"

int RectWidth(const RECT& rect);
int RectHeight(const RECT& rect);

// YUY2 rectangles are written in whole pixel pairs from their left edge.
bool StartsOnPixelPair(const RECT& rect);

// Whether a surface's FOURCC is YUY2.
bool IsYuy2Surface(const DDPIXELFORMAT& format);

// BT.601 studio range: the macropixel Y, U, Y, V (first byte lowest) of a colour.
DWORD ColorRefToYuy2(COLORREF color);

// The low 8 bits of each channel as an R5G6B5 word and as a 24/32-bit fill value.
WORD ToR5G6B5(int r, int g, int b);
DWORD ToRgbFillValue(int r, int g, int b);

// The colour-fill effect of an RGB surface: R5G6B5 on 16 bits, the fill value on 24 and 32;
// false for another bit count.
bool ColorFillFor(const DDPIXELFORMAT& format, int r, int g, int b, DDBLTFX* fx);

// Rows of YUY2 macropixels, `pairs` to a row.
void FillMacropixels(BYTE* bits, LONG pitch, int pairs, int rows, DWORD macropixel);

// `thickness` nested one-pixel frames from the rectangle inwards, drawn with a solid brush.
void FrameRectNested(HDC dc, const RECT& rect, int thickness, COLORREF color);

// How one blended row is laid out on the surface.
enum BlendLayout {
    BLEND_YUY2,   // pixel pairs, 4 bytes of YUY2 image blended per pair
    BLEND_RGB32,  // 3 image bytes blended into bytes 0-2, byte 3 cleared
    BLEND_RGB24,  // 3 image bytes blended
    BLEND_RGB565, // the image pixel replaces the word, without blending
};

// Blends the rows of a tightly packed image (YUY2 for BLEND_YUY2, else B, G, R) of `width`
// pixels into locked rows. With a mask (one byte per pixel, rows of `width` bytes) only the
// pixels (pairs, by the first pixel's byte) whose byte is non-zero are written.
void BlendRows(BlendLayout layout, BYTE* bits, LONG pitch, const BYTE* image, const BYTE* mask, int width,
               int rows, int alpha);

// The blend layout of a surface; false for a format the blends do not write.
bool BlendLayoutOf(const DDPIXELFORMAT& format, BlendLayout* layout);

#endif
