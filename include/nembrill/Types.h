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

enum PixelFormat : int {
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
enum ScaleMode : int {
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

enum ScaleFilter : int {
    FILTER_DROP = 0,
    FILTER_AVERAGE = 1,
};

// Scales a frame into another frame of the same pixel format. Both operations return 0
// and write nothing for a NULL frame, a source smaller than 1 x 1 or a negative
// destination width; a negative destination height flips.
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

// The conversion of IQZ_Color::Convert. Code 2 is refused like any code outside 0-6.
enum ColorConversion : int {
    CONVERT_YUY2_TO_RGB32 = 0,
    CONVERT_YUY2_TO_RGB24 = 1,
    CONVERT_YV12_TO_RGB24 = 3,
    CONVERT_YV12_TO_RGB32 = 4,
    CONVERT_YV12_TO_YUY2 = 5,
    CONVERT_RGB24_TO_YUY2 = 6,
};

// Conversions between packed frames of the same size. The five fixed conversions take
// packed rows and do nothing when an argument is 0; Convert returns 1, or 0 when refused.
class IQZ_Color {
public:
    virtual void YUY2ToRGB32(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YUY2ToRGB24(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void RGB24ToYUY2(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YV12ToRGB24(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YV12ToYUY2(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual int Convert(ColorConversion type, const BYTE* src, int srcPitch, BYTE* dst, int dstPitch, int width,
                        int height) = 0;

protected:
    ~IQZ_Color() {}
};

// One call of a kernel-table cell, as the host lays it out in its own memory.
struct TRANSFORM_PARAMS {
    int nSrcFormat;
    int nDstFormat;
    const BYTE* pSrc;
    int nSrcPitch;
    BYTE* pDst;
    int nDstPitch;
    int nWidth;
    int nHeight;
    int nMode;
    int nFilter;
};

static_assert(sizeof(void*) != 4 || sizeof(TRANSFORM_PARAMS) == 40, "ten 32-bit fields");

// Runs the kernel-table cell a TRANSFORM_PARAMS names. Transform(NULL) runs the record
// stored by the last successful SetParams.
class IQZ_ScaleAndTransform {
public:
    virtual int SetParams(const TRANSFORM_PARAMS* params) = 0;
    virtual int Transform(const TRANSFORM_PARAMS* params) = 0;
    virtual int Reserved(int a, int b, int c) = 0;

protected:
    ~IQZ_ScaleAndTransform() {}
};

// The mode argument of IQZ_Filter::Filter: 0 the adaptive noise filter, anything else
// the median.
enum DenoiseMode : int {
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
