// The RGB24-destination kernels with the pixels packed by pshufb.
#include "kernels/rgb/Rgb32Source128.h"

RGB32_TO_RGB24_128_TIER(Ssse3Tier, _SSSE3)
