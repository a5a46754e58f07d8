/*
 * Names parameterised tests after their variant and fills tightly sized planes with seeded noise.
 */
#include "support/ImgSupport.h"

#include "support/Frames.h"

const char* const kImgVariantNames[IMG_VARIANT_COUNT] = {"Generic", "SSE", "SSE2", "SSE3"};

std::string ImgVariantName(const ::testing::TestParamInfo<int>& info)
{
    return kImgVariantNames[info.param];
}

// Height must be at least 1. A 5 by 3 plane at step 8 takes 8 * 2 + 5 = 21 bytes.
TightPlane::TightPlane(int w, int h, int s, uint32_t seed)
    : width(w), height(h), step(s), bytes(static_cast<size_t>(s) * (h - 1) + w)
{
    FillNoise(bytes.data(), bytes.size(), seed);
}
