// Loads and stores of the MMX RGB24-source kernels: a pixel read with a 4-byte load at its
// first byte, or with 3 bytes where the byte after it lies past the row.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB32_MMXLOADS_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB32_MMXLOADS_H

#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include "kernels/KernelShape.h"

namespace {

KERNEL_INLINE uint32_t Load4(const BYTE* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

KERNEL_INLINE uint32_t Load3(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

// Two pixels, the first in the low 32 bits.
KERNEL_INLINE __m64 Join2(uint32_t low, uint32_t high)
{
    return _mm_set_pi32(static_cast<int>(high), static_cast<int>(low));
}

KERNEL_INLINE void Store8(BYTE* p, __m64 v)
{
    std::memcpy(p, &v, 8);
}

} // namespace

#endif
