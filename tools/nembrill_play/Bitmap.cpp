/*
 * Writes a picture as two headers followed by all pixel rows in one block, and reports success
 * only if every part reached the file.
 */
#include "Bitmap.h"

#include <cstdio>

bool WriteBmp24(const char* path, int width, int height, const BYTE* bottomUpRows)
{
    const DWORD imageBytes = Bmp24RowBytes(width) * height;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4d42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + imageBytes;
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height marks the rows as bottom-up.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = imageBytes;
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(&file, sizeof(file), 1, out) == 1 && std::fwrite(&info, sizeof(info), 1, out) == 1
        && std::fwrite(bottomUpRows, 1, imageBytes, out) == imageBytes;
    // Closing comes first so that it happens even after a short write; it also flushes, which can
    // fail.
    return std::fclose(out) == 0 && written;
}
