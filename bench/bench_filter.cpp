// The denoise filter per frame and the 3x3 median of one plane, in every primitive
// variant: "Filter/<mode>/<variant>/<w>x<h>" and "Median3x3/<variant>/1920x1080" (with
// "Median3x3/OpenCV/1920x1080" when OpenCV is built in).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "filter/CQZ_Filter.h"
#include "primitives/ImgPrimitives.h"

#ifdef NEMBRILL_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Indexed by the number stored in g_imgVariant, so the order here has to follow the variant
// numbering.
const char* const kVariantNames[IMG_VARIANT_COUNT] = {"Generic", "SSE", "SSE2", "SSE3"};

struct FrameSize {
    int width;
    int height;
};

const FrameSize kFrameSizes[] = {{720, 576}, {1920, 1080}};
const FrameSize kPlaneSize = {1920, 1080};

// Gives repeatable noise around mid grey: the top four bits of the generator, 0 to 15, become 120
// to 135. The unsigned state wraps modulo 2^32, and the fixed start value gives every call the
// same bytes.
std::vector<BYTE> Pattern(size_t bytes)
{
    std::vector<BYTE> data(bytes);
    uint32_t state = 12345;
    for (BYTE& b : data) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<BYTE>(128 + static_cast<int>(state >> 28) - 8);
    }
    return data;
}

// Runs with the chosen variant and puts back the one the processor was given.
class VariantScope {
public:
    // The old value is read before the new one is stored. g_imgVariant is shared by the whole
    // process, so scopes must nest and not overlap between threads, or the wrong value is put
    // back.
    explicit VariantScope(int variant) : m_saved(g_imgVariant.load()) { g_imgVariant.store(variant); }
    ~VariantScope() { g_imgVariant.store(m_saved); }

private:
    int32_t m_saved;
};

void FilterFrame(benchmark::State& state, DenoiseMode mode, int variant, FrameSize size)
{
    CQZ_Filter filter(size.width, size.height);
    IQZ_Filter* object = &filter;
    // A YUY2 pixel takes two bytes, so a 720 pixel row has a step of 1440 and the 720x576 frame
    // fills 829440 bytes.
    const int step = 2 * size.width;
    std::vector<BYTE> src = Pattern(static_cast<size_t>(step) * size.height);
    std::vector<BYTE> dst(src.size());
    // Lives until the function returns, so the whole timed loop runs under the chosen variant and
    // the next benchmark finds the earlier one again.
    VariantScope scope(variant);
    for (auto _ : state) {
        object->Filter(mode, src.data(), step, dst.data(), step);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * src.size());
}

// A bordered plane and a destination plane of the filter's layout.
struct MedianPlanes {
    MedianPlanes()
    {
        // Two extra columns and rows leave a border of one pixel on each side, which a 3x3 window
        // needs at the edges of the picture.
        bordered = ImgPlaneAlloc8u(kPlaneSize.width + 2, kPlaneSize.height + 2, &borderedStep);
        out = ImgPlaneAlloc8u(kPlaneSize.width, kPlaneSize.height, &outStep);
        // The pattern is sized by the step and not by the width, so bytes between the end of a row
        // and the next one are filled too.
        const std::vector<BYTE> pattern = Pattern(static_cast<size_t>(borderedStep) * (kPlaneSize.height + 2));
        std::copy(pattern.begin(), pattern.end(), bordered);
    }
    ~MedianPlanes()
    {
        // The struct owns both planes through raw pointers, so it must not be copied: each copy
        // would free the same memory.
        ImgFree(bordered);
        ImgFree(out);
    }
    BYTE* bordered;
    BYTE* out;
    int borderedStep;
    int outStep;
};

void Median3x3(benchmark::State& state, int variant)
{
    MedianPlanes planes;
    VariantScope scope(variant);
    for (auto _ : state) {
        // The source pointer skips one row and one column of the border. The window around the
        // first pixel then starts exactly at the beginning of the bordered plane.
        ImgMedianFilter8u(planes.bordered + planes.borderedStep + 1, planes.borderedStep, planes.out, planes.outStep,
                          kPlaneSize.width, kPlaneSize.height, 3, 3, 1, 1);
        benchmark::DoNotOptimize(planes.out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlaneSize.width * kPlaneSize.height);
}

#ifdef NEMBRILL_BENCH_OPENCV
void Median3x3OpenCv(benchmark::State& state)
{
    const std::vector<BYTE> pattern = Pattern(static_cast<size_t>(kPlaneSize.width) * kPlaneSize.height);
    // The matrix wraps the pattern without copying it, so the vector has to outlive it. The cast
    // only satisfies the constructor, as medianBlur just reads its source. No border is supplied
    // because OpenCV makes its own.
    cv::Mat src(kPlaneSize.height, kPlaneSize.width, CV_8UC1, const_cast<BYTE*>(pattern.data()));
    // Allocated at the final size and type, so medianBlur writes into it and no allocation falls
    // into the loop.
    cv::Mat dst(kPlaneSize.height, kPlaneSize.width, CV_8UC1);
    for (auto _ : state) {
        cv::medianBlur(src, dst, 3);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPlaneSize.width * kPlaneSize.height);
}
#endif

std::string SizeName(FrameSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

int RegisterFilterBenchmarks()
{
    const struct {
        DenoiseMode mode;
        const char* name;
    } modes[] = {{DENOISE_MEDIAN, "Median"}, {DENOISE_WIENER, "Wiener"}};
    // Both modes run under each variant at each frame size. The arguments after the function are
    // stored with the benchmark and handed to FilterFrame when it runs.
    for (const auto& mode : modes) {
        for (int variant = 0; variant < IMG_VARIANT_COUNT; ++variant) {
            for (FrameSize size : kFrameSizes) {
                const std::string name =
                    std::string("Filter/") + mode.name + "/" + kVariantNames[variant] + "/" + SizeName(size);
                benchmark::RegisterBenchmark(name.c_str(), FilterFrame, mode.mode, variant, size)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (int variant = 0; variant < IMG_VARIANT_COUNT; ++variant) {
        const std::string name = std::string("Median3x3/") + kVariantNames[variant] + "/" + SizeName(kPlaneSize);
        benchmark::RegisterBenchmark(name.c_str(), Median3x3, variant)->Unit(benchmark::kMillisecond);
    }
#ifdef NEMBRILL_BENCH_OPENCV
    benchmark::RegisterBenchmark(("Median3x3/OpenCV/" + SizeName(kPlaneSize)).c_str(), Median3x3OpenCv)
        ->Unit(benchmark::kMillisecond);
#endif
    return 0;
}

// Registration happens as a side effect of this initializer, before main looks for benchmarks to
// run.
const int kRegistered = RegisterFilterBenchmarks();

} // namespace
