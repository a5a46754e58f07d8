// Helpers for tests of the image primitives: a chosen variant or processor for the length
// of a scope, and planes sized exactly to their last sample.
#ifndef NEMBRILL_TESTS_IMGSUPPORT_H
#define NEMBRILL_TESTS_IMGSUPPORT_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "primitives/ImgPrimitives.h"

class ScopedImgVariant {
public:
    explicit ScopedImgVariant(int variant) : m_saved(g_imgVariant.load()) { g_imgVariant.store(variant); }
    ~ScopedImgVariant() { g_imgVariant.store(m_saved); }
    ScopedImgVariant(const ScopedImgVariant&) = delete;
    ScopedImgVariant& operator=(const ScopedImgVariant&) = delete;

private:
    int32_t m_saved;
};

class ScopedImgCpuid {
public:
    explicit ScopedImgCpuid(const ImgCpuidOverride& registers) { SetImgCpuidOverride(&registers); }
    ~ScopedImgCpuid() { SetImgCpuidOverride(nullptr); }
    ScopedImgCpuid(const ScopedImgCpuid&) = delete;
    ScopedImgCpuid& operator=(const ScopedImgCpuid&) = delete;
};

class ScopedImgAllocFailure {
public:
    explicit ScopedImgAllocFailure(int nth) { SetImgAllocFailure(nth); }
    ~ScopedImgAllocFailure() { SetImgAllocFailure(0); }
    ScopedImgAllocFailure(const ScopedImgAllocFailure&) = delete;
    ScopedImgAllocFailure& operator=(const ScopedImgAllocFailure&) = delete;
};

extern const char* const kImgVariantNames[IMG_VARIANT_COUNT];

// Tests run once per variant, named after it, with the primitives dispatched to it.
class ImgVariantTest : public ::testing::TestWithParam<int> {
protected:
    ScopedImgVariant variant{GetParam()};
};

std::string ImgVariantName(const ::testing::TestParamInfo<int>& info);

// A plane of width x height samples at the given step whose buffer ends at its last sample.
struct TightPlane {
    TightPlane(int width, int height, int step, uint32_t seed);

    BYTE* At(int x, int y) { return bytes.data() + static_cast<size_t>(step) * y + x; }
    BYTE Sample(int x, int y) const { return bytes[static_cast<size_t>(step) * y + x]; }

    int width;
    int height;
    int step;
    std::vector<BYTE> bytes;
};

#endif
