// The two files the demonstration dialog reads, generated: an uncompressed AVI video and the
// XML language table.
#ifndef NEMBRILL_DEMO_ASSETS_H
#define NEMBRILL_DEMO_ASSETS_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "NembrillV2.h"

const int kDemoVideoWidth = 320;
const int kDemoVideoHeight = 240;
const int kDemoVideoFrames = 100;

// Fills frame `index` with bottom-up rows, each padded to 4 bytes.
typedef std::function<void(int index, BYTE* rows)> FramePainter;

// An uncompressed AVI at 25 frames a second, 24 or 32 bits per pixel.
bool WriteAvi(const char* path, int width, int height, int bitsPerPixel, int frames, const FramePainter& paint);

// 320x240 colour bars scrolling to the left under a moving square, with speckle noise: on the
// left half as they are, on the right half through the library's median filter (a filter for
// 320x240 frames).
bool WriteDenoiseDemoVideo(const char* path, IQZ_Color* color, IQZ_Filter* filter);

struct LANGUAGE_TEXT {
    const char* pszCode;
    const char* pszText; // UTF-8
};

// The dialog title in every language code.
const std::vector<LANGUAGE_TEXT>& DemoTitles();

// A UTF-8 string table with one key.
bool WriteLanguageFile(const char* path, const char* key, const std::vector<LANGUAGE_TEXT>& texts);

// "DenoiseDemo.avi" beside this executable.
std::string VideoPathBesideExecutable();

#endif
