// A 24-bit bottom-up BMP file from rows padded to four bytes, as GDI gives them.
#ifndef NEMBRILL_PLAY_BITMAP_H
#define NEMBRILL_PLAY_BITMAP_H

#include <windows.h>

// Bytes of one padded 24-bit row.
inline DWORD Bmp24RowBytes(int width)
{
    return (static_cast<DWORD>(width) * 3 + 3) & ~3u;
}

bool WriteBmp24(const char* path, int width, int height, const BYTE* bottomUpRows);

#endif
