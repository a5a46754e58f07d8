#include "support/ImgSupport.h"

const char* const kImgVariantNames[IMG_VARIANT_COUNT] = {"Generic", "SSE", "SSE2", "SSE3"};

std::string ImgVariantName(const ::testing::TestParamInfo<int>& info)
{
    return kImgVariantNames[info.param];
}

TightPlane::TightPlane(int w, int h, int s, uint32_t seed)
    : width(w), height(h), step(s), bytes(static_cast<size_t>(s) * (h - 1) + w)
{
    uint32_t state = seed * 2654435761u + 7;
    for (BYTE& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<BYTE>(state >> 24);
    }
}
