// Every registered SCALE_ANY kernel with its tables built once before the timed loop,
// named "<kernel>/<source>-><destination>".
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/RegisteredKernels.h"
#include "engine/AnyRatioKernels.h"
#include "engine/CQZ_Scale.h"

namespace {

struct Resize {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

// The first pair shrinks both axes by 1.5. The second enlarges them by different amounts, about
// 2.67 across and 1.875 down, so the two axes do not share a ratio.
const Resize kResizes[] = {{1920, 1080, 1280, 720}, {720, 576, 1920, 1080}};

int BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PF_RGB24: return 3;
    case PF_RGB32: return 4;
    default: return 2;
    }
}

void RunAnyRatioKernel(benchmark::State& state, KernelEntry entry, Resize size)
{
    CQZ_Scale engine;
    // The two kinds of kernel read different tables, so the builder has to match the kernel.
    // Building here, ahead of the loop, keeps the cost of the tables out of the timing.
    const bool built = ReadsSimdTables(entry.kernel)
        ? engine.PrepareResampleTablesSimd(size.srcWidth, size.srcHeight, size.dstWidth, size.dstHeight)
        : engine.PrepareResampleTables(size.srcWidth, size.srcHeight, size.dstWidth, size.dstHeight);
    if (!built) {
        state.SkipWithError("tables not built");
        return;
    }
    const int srcBytesPerPixel = entry.src == PF_YUY2 ? 2 : 3;
    std::vector<BYTE> src(static_cast<size_t>(size.srcWidth) * size.srcHeight * srcBytesPerPixel);
    // The shifted term adds 1 every 512 bytes, because i * 7 alone repeats every 256: byte 0 is 0
    // and byte 512 is 1.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<BYTE>(i * 7 + (i >> 9));
    std::vector<BYTE> dst(static_cast<size_t>(size.dstWidth) * size.dstHeight * BytesPerPixel(entry.dst));
    for (auto _ : state) {
        entry.kernel(engine, src.data(), 0, dst.data(), 0, size.dstHeight, 0);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // The rate counts destination bytes, so it cannot be compared directly with benchmarks that
    // count source bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * dst.size());
}

int RegisterAnyRatioBenchmarks()
{
    ForEachRegisteredKernel([](const KernelEntry& entry) {
        if (entry.mode != SCALE_ANY || entry.src == PF_RGB555)
            return;
        for (Resize size : kResizes) {
            const std::string name = std::string(entry.name) + "/" + std::to_string(size.srcWidth) + "x"
                + std::to_string(size.srcHeight) + "->" + std::to_string(size.dstWidth) + "x"
                + std::to_string(size.dstHeight);
            benchmark::RegisterBenchmark(name.c_str(), RunAnyRatioKernel, entry, size);
        }
    });
    return 0;
}

// The initializer runs during static initialization, so the benchmarks are registered before main
// starts them. The stored value itself carries nothing.
const int g_registered = RegisterAnyRatioBenchmarks();

} // namespace
