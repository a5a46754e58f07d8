// nembrill_play's command line.
#ifndef NEMBRILL_PLAY_OPTIONS_H
#define NEMBRILL_PLAY_OPTIONS_H

#include <string>

#include "NembrillV2.h"

struct Options {
    const char* output = nullptr;
    int frames = 120;
    int width = 640;
    int height = 360;
    const char* input = nullptr;
    PixelFormat surface = PF_RGB32;
    ScaleMode scale = SCALE_HALF;
    bool denoise = true;
    DenoiseMode denoiseMode = DENOISE_MEDIAN;
    bool measure = false;
    bool help = false;
};

extern const char kUsage[];

// Reads the arguments into options; the error names the argument at fault, empty when all
// are good.
std::string ParseOptions(int argc, char** argv, Options* options);

#endif
