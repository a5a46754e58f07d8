/*
 * Turns the argument vector into an Options struct and passes errors up as text, an empty string
 * meaning success at each level. ParseOptions looks for --help, takes the output path, then walks
 * the options: kOptions says how many values must follow, and ParseOption stores them. Paths are
 * not copied, so output and input point into argv and live as long as it does. An option given
 * twice keeps the later value.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char kUsage[] =
    "usage: nembrill_play OUTPUT.bmp [--frames N] [--size W H] [--input FILE W H] [--surface yuy2|rgb32]\n"
    "                     [--scale 1x1|half] [--denoise median|adaptive|none] [--measure]\n"
    "       nembrill_play --help\n"
    "Plays a generated YUY2 video (640x360, 120 frames), or the packed YUY2 frames of FILE, through\n"
    "NembrillV2.dll into a window and writes the last presented picture to OUTPUT.bmp.\n"
    "Frames: 1 to 100000; width: even, 4 to 2048; height: 2 to 2048.\n";

namespace {

const int kMaxFrames = 100000;
const int kMinWidth = 4;
const int kMinHeight = 2;
const int kMaxSide = 2048;

// One option's value as a whole number in [low, high].
std::string ParseNumber(const char* option, const char* text, int low, int high, int* value)
{
    // strtol reports overflow through errno and does not clear it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // An empty text leaves end at its start, and "12x" leaves it at the x, so both are refused.
    // The range check also makes the cast to int below lossless.
    if (end == text || *end || errno == ERANGE || number < low || number > high)
        return std::string(option) + " takes a whole number from " + std::to_string(low) + " to "
            + std::to_string(high) + ", not '" + text + "'";
    *value = static_cast<int>(number);
    return std::string();
}

// Expects the width in values[0] and the height in values[1]. The first failure ends the checks,
// so a width of 641 is reported as odd only once both numbers have passed their ranges.
std::string ParseFrameSize(const char* option, char** values, Options* options)
{
    std::string error = ParseNumber(option, values[0], kMinWidth, kMaxSide, &options->width);
    if (error.empty())
        error = ParseNumber(option, values[1], kMinHeight, kMaxSide, &options->height);
    if (error.empty() && options->width % 2)
        error = std::string(option) + " needs an even width (YUY2 pixels come in pairs), not " + values[0];
    return error;
}

// The index of `value` in the choices of an option, or -1.
int Choice(const char* value, const char* const* choices, int count)
{
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(value, choices[i]) == 0)
            return i;
    }
    return -1;
}

std::string BadChoice(const char* option, const char* value)
{
    return std::string(option) + " does not take '" + value + "'";
}

struct OptionArity {
    const char* name;
    int values;
};

// Each name needs its own branch in ParseOption, except --denoise, which is handled there by
// falling through; a name added only here would be parsed as --denoise.
const OptionArity kOptions[] = {{"--frames", 1}, {"--size", 2},    {"--input", 3},  {"--surface", 1},
                                {"--scale", 1},  {"--denoise", 1}, {"--measure", 0}};

// How many values follow the option, or -1 for an unknown one.
int ValueCount(const char* option)
{
    for (const OptionArity& entry : kOptions) {
        if (std::strcmp(option, entry.name) == 0)
            return entry.values;
    }
    return -1;
}

std::string ParseOption(const char* option, char** values, Options* options)
{
    if (std::strcmp(option, "--frames") == 0)
        return ParseNumber(option, values[0], 1, kMaxFrames, &options->frames);
    if (std::strcmp(option, "--size") == 0)
        return ParseFrameSize(option, values, options);
    // The file name comes first, so the size starts one value later.
    if (std::strcmp(option, "--input") == 0) {
        options->input = values[0];
        return ParseFrameSize(option, values + 1, options);
    }
    if (std::strcmp(option, "--measure") == 0) {
        options->measure = true;
        return std::string();
    }
    if (std::strcmp(option, "--surface") == 0) {
        static const char* const kSurfaces[] = {"yuy2", "rgb32"};
        const int choice = Choice(values[0], kSurfaces, 2);
        // A bad value gives -1 and still stores the second format, but the returned error makes
        // ParseOptions stop.
        options->surface = choice == 0 ? PF_YUY2 : PF_RGB32;
        return choice < 0 ? BadChoice(option, values[0]) : std::string();
    }
    if (std::strcmp(option, "--scale") == 0) {
        static const char* const kScales[] = {"1x1", "half"};
        const int choice = Choice(values[0], kScales, 2);
        options->scale = choice == 0 ? SCALE_1X1 : SCALE_HALF;
        return choice < 0 ? BadChoice(option, values[0]) : std::string();
    }
    static const char* const kDenoise[] = {"median", "adaptive", "none"};
    const int choice = Choice(values[0], kDenoise, 3);
    // Index 2 is "none": it turns the filter off, and the median mode stored with it then has no
    // effect.
    options->denoise = choice != 2;
    options->denoiseMode = choice == 1 ? DENOISE_WIENER : DENOISE_MEDIAN;
    return choice < 0 ? BadChoice(option, values[0]) : std::string();
}

} // namespace

std::string ParseOptions(int argc, char** argv, Options* options)
{
    // --help is searched for before anything is checked, so it wins wherever it stands, even next
    // to a faulty option.
    for (int i = 1; i < argc; ++i)
        options->help = options->help || std::strcmp(argv[i], "--help") == 0;
    if (options->help)
        return std::string();
    if (argc < 2)
        return "the picture to write (OUTPUT.bmp) is missing";
    if (argv[1][0] == '-')
        return std::string("the first argument is the picture to write, not the option ") + argv[1];
    options->output = argv[1];
    for (int i = 2; i < argc; ++i) {
        const char* option = argv[i];
        const int needed = ValueCount(option);
        if (needed < 0)
            return std::string("unknown argument ") + option;
        // Checked before ParseOption reads any value. For "nembrill_play out.bmp --size 640", argc
        // is 4 and i is 2, which leaves one value where two are needed.
        if (argc - i - 1 < needed)
            return std::string(option) + " needs " + std::to_string(needed) + (needed > 1 ? " values" : " value");
        const std::string error = ParseOption(option, argv + i + 1, options);
        if (!error.empty())
            return error;
        // Skips the values; the loop's own step skips the option name.
        i += needed;
    }
    return std::string();
}
