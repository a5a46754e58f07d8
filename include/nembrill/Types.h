// Types shared by hosts and the library's portable core.
#ifndef NEMBRILL_TYPES_H
#define NEMBRILL_TYPES_H

typedef unsigned char BYTE;
typedef int BOOL;

// Interface version codes compared by every factory and release function.
enum : unsigned long {
    QZCOLOR_VERSION = 0x83001,
    QZFILTER_VERSION = 0x83002,
    QZSCALE_VERSION = 0x83003,
    NEMBRILL_VERSION = 0x83004,
    QZSCALEANDTRANSFORM_VERSION = 0x83005,
    NEMBRILL2_VERSION = 0x83006,
};

enum PixelFormat {
    PF_RGB555 = 0,
    PF_RGB565 = 1,
    PF_YUY2 = 2,
    PF_UYVY = 3,
    PF_IYUV = 4,
    PF_V655 = 5,
    PF_RGB24 = 6,
    PF_RGB32 = 7,
    PF_YV12 = 8,
    PF_NONE = 9,
};

// Reduction factor, width x height.
enum ScaleMode {
    SCALE_1X1 = 0,
    SCALE_HALF = 1,
    SCALE_QUARTER = 2,
    SCALE_HALF_H = 3,
    SCALE_QUARTER_H_HALF_V = 4,
    SCALE_HALF_V = 5,
    SCALE_EIGHTH = 6,
    SCALE_EIGHTH_H_QUARTER_V = 7,
    SCALE_ANY = 8,
};

enum ScaleFilter {
    FILTER_DROP = 0,
    FILTER_AVERAGE = 1,
};

// Scales a frame into another frame of the same pixel format.
class IQZ_Scale {
public:
    virtual int Scale(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                      BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
                      PixelFormat format, ScaleFilter filter) = 0;
    virtual int ScaleAligned(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                             BYTE* dst, int* dstWidth, int* dstHeight, int dstPitch,
                             PixelFormat format, ScaleFilter filter) = 0;

protected:
    ~IQZ_Scale() {}
};

// The mode argument of IQZ_Filter::Filter: 0 the adaptive noise filter, anything else
// the median.
enum DenoiseMode {
    DENOISE_WIENER = 0,
    DENOISE_MEDIAN = 1,
};

// Denoises packed YUY2 frames of the size given at construction.
class IQZ_Filter {
public:
    virtual void ShowDemo(int, int) = 0;
    virtual bool Filter(DenoiseMode mode, BYTE* src, int srcStep, BYTE* dst, int dstStep) = 0;

protected:
    ~IQZ_Filter() {}
};

#endif
