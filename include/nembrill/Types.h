// Types shared by hosts and the library's portable core: C++11, no Windows header needed.
// Frames, pitches and flips: see NembrillV2.h.
#ifndef NEMBRILL_TYPES_H
#define NEMBRILL_TYPES_H

typedef unsigned char BYTE;
typedef int BOOL;

// Interface version codes compared by every factory and release function: each builds and
// destroys only under the code of its class.
enum : unsigned long {
    QZCOLOR_VERSION = 0x83001,
    QZFILTER_VERSION = 0x83002,
    QZSCALE_VERSION = 0x83003,
    NEMBRILL_VERSION = 0x83004,
    QZSCALEANDTRANSFORM_VERSION = 0x83005,
    NEMBRILL2_VERSION = 0x83006,
};

// Pixel formats of frames and surfaces. PF_UYVY, PF_IYUV and PF_V655 are surface formats
// only: no conversion writes them. PF_NONE answers for an unknown surface. The name is also
// GDI+'s: see NembrillV2.h.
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

// Reduction factor, width x height: the destination is the source divided by it. SCALE_ANY
// is every other ratio, enlargement included.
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

// FILTER_DROP keeps the top-left pixel of each block (nearest neighbour at SCALE_ANY);
// FILTER_AVERAGE averages the block (bilinear at SCALE_ANY), and at interlaced field heights
// (as a rule 480 or 576 rows divided by the vertical factor) it averages one field's rows.
enum ScaleFilter : int {
    FILTER_DROP = 0,
    FILTER_AVERAGE = 1,
};

// Scales a frame into another frame of the same pixel format. Both operations return 0
// and write nothing for a NULL frame, a source smaller than 1 x 1 or a negative
// destination width; a negative destination height flips.
// The sizes choose the mode: a source exactly 1, 2, 4 or 8 times the destination per axis as
// ScaleMode lists them, else SCALE_ANY, whose tables are built for the first call of a
// geometry and kept for the next ones. Kernels exist for PF_YUY2 and PF_RGB24 with both
// filters and PF_RGB32 with FILTER_AVERAGE at the fixed ratios; another combination writes
// nothing. Results: 1 after the call of the cell (so also at a fixed ratio without a kernel,
// and for PF_RGB32 at SCALE_ANY); 0, writing nothing, also for a filter or format outside the
// table, SCALE_ANY with another format, or SCALE_ANY tables that cannot be allocated. One
// thread at a time.
class IQZ_Scale {
public:
    // srcWidth x srcHeight into dstWidth x dstHeight.
    virtual int Scale(const BYTE* src, int srcWidth, int srcHeight, int srcPitch,
                      BYTE* dst, int dstWidth, int dstHeight, int dstPitch,
                      PixelFormat format, ScaleFilter filter) = 0;
    // Scale into *dstWidth x *dstHeight rounded towards 0 to multiples of 16 (a size below 16
    // writes nothing), the mode from the unrounded sizes, the source cropped around its centre
    // to keep the ratio (YUY2 from a pixel pair). The rounded size is written back when the
    // result is 1; 0 also for a NULL dstWidth or dstHeight.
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
// width x height is the size of both frames; a negative height flips. One thread at a time.
class IQZ_Color {
public:
    virtual void YUY2ToRGB32(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YUY2ToRGB24(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void RGB24ToYUY2(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YV12ToRGB24(const BYTE* src, BYTE* dst, int width, int height) = 0;
    virtual void YV12ToYUY2(const BYTE* src, BYTE* dst, int width, int height) = 0;
    // The conversion of type with the pitches given; 0, writing nothing, for a zero src, dst,
    // width or height or a type other than the six ColorConversion codes.
    virtual int Convert(ColorConversion type, const BYTE* src, int srcPitch, BYTE* dst, int dstPitch, int width,
                        int height) = 0;

protected:
    ~IQZ_Color() {}
};

// One call of a kernel-table cell, as the host lays it out in its own memory: the cell
// [nFilter][nSrcFormat][nDstFormat][nMode] converts pSrc into pDst. nWidth x nHeight is the
// destination size (a negative nHeight flips) and the source is that size times the mode's
// factors; a pitch of 0 or less means packed rows.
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
// stored by the last successful SetParams. One thread at a time.
class IQZ_ScaleAndTransform {
public:
    // Stores a copy of the record and returns 1; NULL returns 0 and keeps the stored one.
    virtual int SetParams(const TRANSFORM_PARAMS* params) = 0;
    // 1 after the cell ran; a cell without a kernel, and every SCALE_ANY cell (this object
    // builds no any-ratio tables), writes nothing. 0, writing nothing, for NULL before any
    // SetParams, a filter outside 0-1, a format or mode outside 0-8, or a NULL pSrc or pDst.
    virtual int Transform(const TRANSFORM_PARAMS* params) = 0;
    virtual int Reserved(int a, int b, int c) = 0; // does nothing, 0

protected:
    ~IQZ_ScaleAndTransform() {}
};

// The mode argument of IQZ_Filter::Filter: 0 the adaptive noise filter, anything else
// the median.
enum DenoiseMode : int {
    DENOISE_WIENER = 0,
    DENOISE_MEDIAN = 1,
};

// Denoises packed YUY2 frames of the size given at construction (QZFilter_Create; what it
// throws: see Exceptions in NembrillV2.h). One thread at a time.
class IQZ_Filter {
public:
    // Shows the demonstration dialog modally and returns once it is closed; both arguments
    // are ignored. Exhausted memory raises CMemoryException* (see Exceptions in NembrillV2.h).
    virtual void ShowDemo(int, int) = 0;
    // DENOISE_WIENER runs the adaptive noise filter, any other mode the 3x3 median. src and dst
    // hold height rows of 2 x width bytes at steps used as given (a negative step walks up
    // from the row given); src may be dst. An odd width's last chroma byte is copied through.
    // true once filtered; false, writing nothing, for a NULL src or dst.
    virtual bool Filter(DenoiseMode mode, BYTE* src, int srcStep, BYTE* dst, int dstStep) = 0;

protected:
    ~IQZ_Filter() {}
};

#endif
