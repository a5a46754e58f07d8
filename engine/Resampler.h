// Layout of the any-ratio SIMD pair table shared by its builder and the MMX YUY2 kernel.
#ifndef NEMBRILL_ENGINE_RESAMPLER_H
#define NEMBRILL_ENGINE_RESAMPLER_H

#include <cstdint>

// One destination pixel pair. Weights are packed as (256 - f) | f << 16 so that one
// multiply-add blends a sample with the next.
struct ResamplePair {
    int32_t evenLuma;
    int32_t oddLuma;
    int32_t uWeights;
    int32_t vWeights;
    int32_t evenIndex;
    int32_t oddIndex;
};

static_assert(sizeof(ResamplePair) == 24, "six 32-bit fields per pair");

#endif
