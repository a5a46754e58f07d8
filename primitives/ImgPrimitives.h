// The image primitives of the denoise filter: status codes, the processor probe that
// picks an implementation variant, and the eight public entries that forward every call
// to the implementation of the current variant.
#ifndef NEMBRILL_PRIMITIVES_IMGPRIMITIVES_H
#define NEMBRILL_PRIMITIVES_IMGPRIMITIVES_H

#include <atomic>
#include <cstdint>

#include "nembrill/Types.h"

typedef int32_t ImgStatus;

enum : ImgStatus {
    IMG_OK = 0,
    IMG_ERR_SIZE = -6,
    IMG_ERR_NULL_POINTER = -8,
    IMG_ERR_MEMORY = -9,
    IMG_ERR_STEP = -14,
    IMG_ERR_MASK_SIZE = -33,
    IMG_ERR_ANCHOR = -34,
    IMG_ERR_CHANNELS = -53,
    IMG_ERR_NOISE_RANGE = -125,
    IMG_WARN_CPU = 20,
};

enum ImgVariant : int32_t {
    IMG_VARIANT_GENERIC = 0,
    IMG_VARIANT_SSE = 1,
    IMG_VARIANT_SSE2 = 2,
    IMG_VARIANT_SSE3 = 3,
    IMG_VARIANT_COUNT = 4,
};

// Selects the implementation of every entry; written only by ImgInitDispatch.
extern std::atomic<int32_t> g_imgVariant;

enum ImgCpuCode : int32_t {
    IMG_CPU_NONE = 0,
    IMG_CPU_F5 = 1,
    IMG_CPU_F5_MMX = 2,
    IMG_CPU_F6 = 3,
    IMG_CPU_F6_MMX = 4,
    IMG_CPU_F6_SSE = 5,
    IMG_CPU_F15_SSE2 = 6,
    IMG_CPU_F15_HT = 7,
    IMG_CPU_F15_SSE3 = 8,
    IMG_CPU_F6_SSE2 = 9,
    IMG_CPU_F6_SSE3 = 10,
    IMG_CPU_F7 = 16,
    IMG_CPU_F15_OLD = 17,
    IMG_CPU_F15_64 = 32,
    IMG_CPU_SSSE3 = 33,
    IMG_CPU_SSE = 64,
    IMG_CPU_SSE2 = 65,
    IMG_CPU_SSE3 = 66,
};

struct CPU_FEATURES {
    int32_t nFamily;
    int32_t bMMX;
    int32_t bSSE;
    int32_t bSSE2;
    int32_t bHT;
    int32_t bSSE3;
    int32_t bEM64T;
    int32_t bSSSE3;
};

ImgStatus ImgInitDispatch();
ImgCpuCode ImgProbeCpu();
void ReadCpuFeatures(CPU_FEATURES* record);
int HasCpuid();
int IsGenuineIntel();

// The variant ImgInitDispatch stores for a processor class.
ImgVariant ImgVariantForCpuCode(ImgCpuCode code);

// Test seam: the registers the probe reads, reported instead of the processor's while set.
struct ImgCpuidOverride {
    bool hasCpuid;
    uint32_t vendor[3];   // leaf 0: EBX, EDX, ECX
    uint32_t leaf1[4];    // leaf 1: EAX, EBX, ECX, EDX
    uint32_t maxExtendedLeaf;
    uint32_t extendedEdx; // leaf 0x80000001: EDX
};
void SetImgCpuidOverride(const ImgCpuidOverride* registers);

// Test seam: the nth heap allocation of the primitives from now on (1 = the next) fails;
// 0 lets every allocation through.
void SetImgAllocFailure(int nth);

void ImgFree(void* block);
ImgStatus ImgMedianFilter8u(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int maskWidth, int maskHeight, int anchorX, int anchorY);
ImgStatus ImgCopyExtendBorder8u(const BYTE* src, int srcStep, int srcWidth, int srcHeight, BYTE* dst, int dstStep,
                                int dstWidth, int dstHeight, int top, int left);
ImgStatus ImgWienerFilter8u(const BYTE* src, int srcStep, BYTE* dst, int dstStep, int roiWidth, int roiHeight,
                            int maskWidth, int maskHeight, int anchorX, int anchorY, float* noise, BYTE* buffer);
ImgStatus ImgWienerBufferSize(int roiWidth, int roiHeight, int maskWidth, int maskHeight, int channels, int* size);
BYTE* ImgPlaneAlloc8u(int width, int height, int* step);
ImgStatus ImgPlanar422ToYUY2(const BYTE* const planes[3], const int steps[3], BYTE* dst, int dstStep, int width,
                             int height);
ImgStatus ImgYUY2ToPlanar422(const BYTE* src, int srcStep, BYTE* const planes[3], const int steps[3], int width,
                             int height);

#endif
