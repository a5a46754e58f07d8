// A plain memcpy of the bytes the YUY2-to-YUY2 kernels of modes 0, 1 and 5 read and write at
// 1920x1080, beside their kernel benchmarks ("Yuy2ToYuy2_Half(_SSE2)?/1920x1080" and so on).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

const size_t kSourceBytes = 1920 * 1080 * 2;

// Bytes processed are the source frame's, as in the kernel benchmarks.
void CopyBytes(benchmark::State& state, size_t bytes)
{
    std::vector<unsigned char> from(bytes, 0x5A);
    std::vector<unsigned char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSourceBytes);
}

// The whole source frame: what the 1x1 copy moves and what every mode reads.
BENCHMARK_CAPTURE(CopyBytes, Yuy2Memcpy_SourceFrame/1920x1080, kSourceBytes);
// The destination of SCALE_HALF (960x540) and of SCALE_HALF_V (1920x540).
BENCHMARK_CAPTURE(CopyBytes, Yuy2Memcpy_HalfDestination/1920x1080, kSourceBytes / 4);
BENCHMARK_CAPTURE(CopyBytes, Yuy2Memcpy_HalfVDestination/1920x1080, kSourceBytes / 2);

} // namespace
