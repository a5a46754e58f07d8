// The DirectDraw pixel format of every PixelFormat, copied into offscreen surface descriptions.
#ifndef NEMBRILL_RENDER_PIXELFORMATTABLE_H
#define NEMBRILL_RENDER_PIXELFORMATTABLE_H

#include <windows.h>
#include <ddraw.h>

#include "nembrill/Types.h"

extern const DDPIXELFORMAT g_pixelFormatTable[PF_NONE];

// Whether g_pixelFormatTable has a row for the value.
bool HasPixelFormatRow(int format);

// Whether a surface's pixel format is the table's row for the value (flags, FOURCC code,
// bit count and masks).
bool MatchesPixelFormatRow(const DDPIXELFORMAT& actual, int format);

// The requests that the desktop-format rule replaces.
bool IsRgbRequest(int format);

#endif
