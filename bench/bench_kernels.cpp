// Every registered fixed-ratio kernel at two source sizes, named "<kernel>/<width>x<height>".
// Filter a tier with --benchmark_filter, for example 'Yuy2ToRgb32_Half(_SSE2)?/1920'.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/RegisteredKernels.h"
#include "engine/CQZ_Scale.h"

namespace {

struct FrameSize {
    int width;
    int height;
};

const FrameSize kSourceSizes[] = {{720, 576}, {1920, 1080}};

// Horizontal and vertical divisors, indexed by ScaleMode. A row of {2, 1} turns 1920x1080 into
// 960x1080. A new mode needs its own row, since a missing one would be zero and RunKernel divides
// by these values.
const int kModeFactors[MODE_COUNT][2] = {
    {1, 1}, {2, 2}, {4, 4}, {2, 1}, {4, 2}, {1, 2}, {8, 8}, {8, 4}, {1, 1},
};

int BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PF_RGB565:
    case PF_YUY2: return 2;
    case PF_RGB24: return 3;
    case PF_RGB32: return 4;
    default: return 1;
    }
}

// YV12 stores a full luma plane and two quarter-size chroma planes, hence 3/2 bytes per pixel:
// 720x576 takes 622080 bytes. It is handled here because BytesPerPixel has no whole number for it.
size_t SourceBytes(PixelFormat format, FrameSize size)
{
    const size_t pixels = static_cast<size_t>(size.width) * size.height;
    return format == PF_YV12 ? pixels * 3 / 2 : pixels * BytesPerPixel(format);
}

void RunKernel(benchmark::State& state, KernelEntry entry, FrameSize size)
{
    CQZ_Scale engine;
    std::vector<BYTE> src(SourceBytes(entry.src, size));
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<BYTE>(i * 7 + (i >> 9));
    // Both source sizes divide exactly by the largest factor: 1920x1080 becomes 240x135 and
    // 720x576 becomes 90x72, so no source row or column is left over.
    const int width = size.width / kModeFactors[entry.mode][0];
    const int height = size.height / kModeFactors[entry.mode][1];
    std::vector<BYTE> dst(static_cast<size_t>(width) * height * BytesPerPixel(entry.dst));
    for (auto _ : state) {
        entry.kernel(engine, src.data(), 0, dst.data(), width, height, 0);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Counts source bytes whatever the mode, so rates of different reductions from one source
    // format compare as frames per second would.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * src.size());
}

// The RGB555 source rows repeat kernels of other rows; SCALE_ANY kernels need tables and
// have benchmarks of their own.
bool IsBenchedHere(const KernelEntry& entry)
{
    // The last condition leaves out 1:1 entries listed under FILTER_DROP, while 1:1 entries of
    // another filter stay in.
    return entry.src != PF_RGB555 && entry.mode != SCALE_ANY
        && !(entry.filter == FILTER_DROP && entry.mode == SCALE_1X1);
}

int RegisterKernelBenchmarks()
{
    ForEachRegisteredKernel([](const KernelEntry& entry) {
        if (!IsBenchedHere(entry))
            return;
        for (FrameSize size : kSourceSizes) {
            const std::string name = std::string(entry.name) + "/" + std::to_string(size.width) + "x"
                + std::to_string(size.height);
            benchmark::RegisterBenchmark(name.c_str(), RunKernel, entry, size);
        }
    });
    return 0;
}

// Runs before main through static initialization, which is what makes the benchmarks known to the
// library.
const int g_registered = RegisterKernelBenchmarks();

} // namespace
