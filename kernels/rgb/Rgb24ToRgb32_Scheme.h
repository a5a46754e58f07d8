// Definitions of the kernels of an RGB24-source family over its destination writer, shared
// by the RGB32 and RGB565 families, with the table of their box averages.
#ifndef NEMBRILL_KERNELS_RGB_RGB24TORGB32_SCHEME_H
#define NEMBRILL_KERNELS_RGB_RGB24TORGB32_SCHEME_H

// The box averages of the RGB32 and RGB565 destinations, in every tier:
// X(mode name, h, v, field divisor, ...), field heights 480 and 576 divided by the divisor.
// The 4 x 2 kernels keep the heights of their vertical factor in the SIMD tiers too; the
// 8 x 4 kernels take those of SCALE_EIGHTH.
#define RGB24_SOURCE_SIMD_AVERAGES(X, ...)     \
    X(Half, 2, 2, 2, __VA_ARGS__)              \
    X(Quarter, 4, 4, 4, __VA_ARGS__)           \
    X(HalfH, 2, 1, NO_FIELD_RULE, __VA_ARGS__) \
    X(QuarterHHalfV, 4, 2, 2, __VA_ARGS__)     \
    X(Eighth, 8, 8, 8, __VA_ARGS__)            \
    X(EighthHQuarterV, 8, 4, 8, __VA_ARGS__)

#define RGB24_SOURCE_AVERAGES(X, ...) \
    RGB24_SOURCE_SIMD_AVERAGES(X, __VA_ARGS__) X(HalfV, 1, 2, 2, __VA_ARGS__)

#define RGB24_SOURCE_DROP_KERNEL_(mode, modeName, h, v, family, writer)              \
    SCALE_KERNEL(family##_##modeName##_Drop)                                         \
    {                                                                                \
        Rgb24PointSample<writer, h, v>(src, srcPitch, dst, width, height, dstPitch); \
    }

#define RGB24_SOURCE_AVERAGE_KERNEL_(modeName, h, v, fieldDivisor, family, writer)             \
    SCALE_KERNEL(family##_##modeName)                                                          \
    {                                                                                          \
        Rgb24Average<writer, h, v>(src, srcPitch, dst, width, height, dstPitch, fieldDivisor); \
    }

// The 1x1 conversion, the point samples, the box averages and nearest neighbour.
#define RGB24_SOURCE_SCALAR_KERNELS(family, writer)                                                             \
    SCALE_KERNEL(family##_1x1) { Rgb24PointSample<writer, 1, 1>(src, srcPitch, dst, width, height, dstPitch); } \
    KERNEL_MODES_1_TO_7(RGB24_SOURCE_DROP_KERNEL_, family, writer)                                              \
    RGB24_SOURCE_AVERAGES(RGB24_SOURCE_AVERAGE_KERNEL_, family, writer)                                         \
    SCALE_KERNEL(family##_Any_Drop) { Rgb24NearestNeighbour<writer>(engine, src, srcPitch, dst, height, dstPitch); }

// A SIMD kernel: family##Groups<Tier, h, v> with the scalar kernel of its mode.
#define RGB24_SOURCE_SIMD_KERNEL_(modeName, h, v, fieldDivisor, family, tier, suffix)                        \
    SCALE_KERNEL(family##_##modeName##suffix)                                                                \
    {                                                                                                        \
        family##Groups<tier, h, v>(engine, family##_##modeName, src, srcPitch, dst, width, height, dstPitch, \
                                   fieldDivisor);                                                            \
    }

#define RGB24_SOURCE_SIMD_KERNELS(family, tier, suffix) \
    RGB24_SOURCE_SIMD_AVERAGES(RGB24_SOURCE_SIMD_KERNEL_, family, tier, suffix)

#endif
