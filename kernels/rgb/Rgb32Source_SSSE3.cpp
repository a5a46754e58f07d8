// Neighbouring pixels added by pmaddubsw; the RGB24 pixels packed by pshufb.
#include "kernels/rgb/Rgb32Source128.h"

RGB32_TO_RGB24_128_TIER(Ssse3Tier, _SSSE3)
RGB32_TO_RGB32_AND_RGB565_128_AVERAGES(Ssse3Tier, _SSSE3)
