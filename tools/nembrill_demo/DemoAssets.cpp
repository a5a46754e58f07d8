/*
 * Generates the uncompressed demonstration video and the XML table of dialog titles. WriteAvi owns
 * the file and calls a painter once per frame in rising order. WriteDenoiseDemoVideo supplies that
 * painter, which scrolls a generated YUY2 frame, runs the median filter, joins the noisy and
 * filtered halves, converts to RGB32 and packs the result as bottom-up RGB24. Its working buffers
 * are allocated once and reused for each frame. Failures come back as false, and a failed call can
 * leave a partial file behind.
 */
#include "DemoAssets.h"

#include <cstdio>
#include <cstring>

#include <vfw.h>

#include "../nembrill_play/Video.h"

namespace {

// Rounds a row up to a multiple of 4 bytes, as device-independent bitmaps require. Ten pixels at
// 24 bits take 30 bytes and give 32, while 320 pixels take 960 and stay at 960.
int RowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel / 8 + 3) & ~3;
}

// Rotates YUY2 rows of `width` pixels to the left by `pixels` (even, so pairs stay whole).
void ScrollRows(const BYTE* frame, BYTE* scrolled, int width, int height, int pixels)
{
    const size_t pitch = static_cast<size_t>(width) * 2;
    // The remainder is taken first, then made even, then turned into bytes. With a width of 320,
    // 360 pixels become 40 and so 80 bytes. An odd shift would split a YUY2 pair and swap its two
    // colour samples.
    const size_t shift = static_cast<size_t>(pixels % width & ~1) * 2;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = frame + y * pitch;
        BYTE* out = scrolled + y * pitch;
        // The part after the shift moves to the front and the bytes cut off there wrap round to
        // the end. The shift is less than the pitch, and the two buffers must not overlap because
        // memcpy is used.
        std::memcpy(out, row + shift, pitch - shift);
        std::memcpy(out + pitch - shift, row, shift);
    }
}

// Left half of `noisy`, right half of `clean`: YUY2 rows of `width` pixels.
void JoinHalves(const BYTE* noisy, const BYTE* clean, BYTE* joined, int width, int height)
{
    const int pitch = width * 2;
    // The middle is rounded down to an even pixel to keep the YUY2 pairs whole. A width of 322
    // gives 161, then 160 pixels, which is 320 bytes.
    const int half = (width / 2 & ~1) * 2;
    for (int y = 0; y < height; ++y) {
        std::memcpy(joined + y * pitch, noisy + y * pitch, half);
        std::memcpy(joined + y * pitch + half, clean + y * pitch + half, pitch - half);
    }
}

// Top-down RGB32 into bottom-up RGB24 rows.
void PackBottomUp(const BYTE* rgb32, BYTE* rows, int width, int height)
{
    const int rowBytes = RowBytes(width, 24);
    for (int y = 0; y < height; ++y) {
        // Output row 0 takes the last source row, so with a height of 240 it reads row 239.
        const BYTE* source = rgb32 + static_cast<size_t>(height - 1 - y) * width * 4;
        BYTE* row = rows + static_cast<size_t>(y) * rowBytes;
        // Keeps the first three bytes of each pixel in their order and drops the fourth. Padding
        // bytes at the end of a row are not written.
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * 3, source + x * 4, 3);
    }
}

} // namespace

bool WriteAvi(const char* path, int width, int height, int bitsPerPixel, int frames, const FramePainter& paint)
{
    const DWORD frameBytes = static_cast<DWORD>(RowBytes(width, bitsPerPixel)) * height;
    // Clears away an earlier video so that the new one starts from nothing. The result is ignored
    // because the file is usually allowed to be missing.
    DeleteFileA(path);
    AVIFileInit();
    PAVIFILE file = nullptr;
    // From here on each step runs only while the flag is true. There is no early return, so the
    // releases and AVIFileExit below are reached after a failed step too.
    bool written = AVIFileOpenA(&file, path, OF_CREATE | OF_WRITE, nullptr) == 0;
    PAVISTREAM stream = nullptr;
    if (written) {
        AVISTREAMINFOA info = {};
        info.fccType = streamtypeVIDEO;
        // The frame rate is dwRate divided by dwScale, so 25 frames a second, and 100 frames last
        // four seconds.
        info.dwScale = 1;
        info.dwRate = 25;
        info.dwSuggestedBufferSize = frameBytes;
        SetRect(&info.rcFrame, 0, 0, width, height);
        written = AVIFileCreateStreamA(file, &stream, &info) == 0;
    }
    if (written) {
        BITMAPINFOHEADER format = {};
        format.biSize = sizeof(format);
        format.biWidth = width;
        // A positive height declares bottom-up rows, which is the order the painter must deliver.
        format.biHeight = height;
        format.biPlanes = 1;
        format.biBitCount = static_cast<WORD>(bitsPerPixel);
        format.biCompression = BI_RGB;
        format.biSizeImage = frameBytes;
        written = AVIStreamSetFormat(stream, 0, &format, sizeof(format)) == 0;
    }
    std::vector<BYTE> rows(frameBytes);
    // One buffer serves all frames, so a painter that returns without drawing leaves the previous
    // picture in it. The loop ends at the first failed write.
    for (int i = 0; written && i < frames; ++i) {
        paint(i, rows.data());
        // Uncompressed frames do not depend on each other, so each can be marked as a key frame.
        written = AVIStreamWrite(stream, i, 1, rows.data(), frameBytes, AVIIF_KEYFRAME, nullptr, nullptr) == 0;
    }
    // The stream belongs to the file and is released first. Either pointer is still null if its
    // step was not reached.
    if (stream)
        AVIStreamRelease(stream);
    if (file)
        AVIFileRelease(file);
    AVIFileExit();
    return written;
}

bool WriteDenoiseDemoVideo(const char* path, IQZ_Color* color, IQZ_Filter* filter)
{
    const int width = kDemoVideoWidth;
    const int height = kDemoVideoHeight;
    const int pitch = width * 2;
    GeneratedVideo video(width, height, kDemoVideoFrames);
    std::vector<BYTE> noisy(static_cast<size_t>(pitch) * height);
    std::vector<BYTE> clean(noisy.size());
    std::vector<BYTE> joined(noisy.size());
    std::vector<BYTE> rgb32(static_cast<size_t>(width) * height * 4);
    bool filtered = true;
    // The lambda borrows the local buffers by reference, which works because WriteAvi finishes
    // with it before returning.
    const bool written = WriteAvi(path, width, height, 24, kDemoVideoFrames, [&](int index, BYTE* rows) {
        const BYTE* frame = video.NextFrame();
        if (frame)
            ScrollRows(frame, noisy.data(), width, height, index * 4);
        // The flag stays false after the first failure, and the filter is then no longer called.
        // WriteAvi cannot see this and goes on writing unchanged rows, so the flag is combined
        // with its result at the end.
        filtered = filtered && frame && filter->Filter(DENOISE_MEDIAN, noisy.data(), pitch, clean.data(), pitch);
        if (!filtered)
            return;
        JoinHalves(noisy.data(), clean.data(), joined.data(), width, height);
        color->YUY2ToRGB32(joined.data(), rgb32.data(), width, height);
        PackBottomUp(rgb32.data(), rows, width, height);
    });
    return written && filtered;
}

const std::vector<LANGUAGE_TEXT>& DemoTitles()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The strings are written out byte for byte, so they must be compiled as UTF-8.
    static const std::vector<LANGUAGE_TEXT> titles = {
        {"EN", "Video Denoise Filter Demo"},
        {"SC", "视频降噪滤镜演示"},
        {"TC", "視訊降噪濾鏡示範"},
        {"FRA", "Démonstration du filtre anti-bruit vidéo"},
        {"GEM", "Vorführung des Video-Entrauschungsfilters"},
        {"JPN", "ビデオノイズ除去フィルターのデモ"},
        {"POL", "Demonstracja filtra odszumiania wideo"},
        {"PTU", "Demonstração do filtro de redução de ruído"},
        {"RUS", "Демонстрация фильтра шумоподавления"},
        {"SPN", "Demostración del filtro de reducción de ruido"},
        {"ARB", "عرض مرشح إزالة التشويش"},
        {"HEB", "הדגמת מסנן הסרת רעש"},
        {"HUN", "Videózajszűrő bemutató"},
        {"ITA", "Dimostrazione del filtro antirumore video"},
        {"CZH", "Ukázka filtru pro odstranění šumu"},
        {"DAN", "Demonstration af støjfilter til video"},
        {"TAI", "การสาธิตตัวกรองลดสัญญาณรบกวน"},
        {"NLD", "Demonstratie van het ruisfilter voor video"},
        {"SRL", "Demonstracija filtra za uklanjanje šuma"},
    };
    return titles;
}

// Builds the whole document in memory and writes it in one go. The key and the language codes
// become element names, so both must be valid XML names.
bool WriteLanguageFile(const char* path, const char* key, const std::vector<LANGUAGE_TEXT>& texts)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Strings>\n  <";
    xml += key;
    xml += ">\n";
    for (const LANGUAGE_TEXT& text : texts)
        xml += std::string("    <") + text.pszCode + ">" + text.pszText + "</" + text.pszCode + ">\n";
    xml += std::string("  </") + key + ">\n</Strings>\n";
    // Binary mode keeps each line end as the single byte that was put into the string.
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(xml.data(), 1, xml.size(), out) == xml.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // own result counts because buffered data may fail to reach the disk only then.
    return std::fclose(out) == 0 && written;
}

std::string VideoPathBesideExecutable()
{
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A length of 0 means the call failed and MAX_PATH means the name was cut off. The second case
    // gives an empty path here, as the first does by itself.
    std::string path(module, length < MAX_PATH ? length : 0);
    // Keeps everything up to and including the last backslash, so "C:\demo\a.exe" becomes
    // "C:\demo\". Without a backslash, npos + 1 wraps to 0 and clears the string, which leaves a
    // name relative to the current folder.
    path.erase(path.find_last_of('\\') + 1);
    return path + "DenoiseDemo.avi";
}
