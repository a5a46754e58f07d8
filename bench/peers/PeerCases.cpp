// The operations of the landed kernel families and the denoise filter, each with our
// kernel of every tier and the peers' nearest calls or compositions.
#include "bench/peers/PeerBench.h"

#include <algorithm>
#include <cstring>

#include <libyuv.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/AnyRatioKernels.h"
#include "engine/CQZ_Scale.h"
#include "engine/CpuFeatures.h"
#include "filter/CQZ_Filter.h"
#include "primitives/ImgPrimitives.h"

namespace {

typedef unsigned char u8;

// What the peers are asked to do. Each library has its own function that maps these values to its
// filter names.
enum Scaling { SCALING_COPY, SCALING_BOX, SCALING_POINT, SCALING_BILINEAR };

struct Geometry {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

struct Formats {
    PixelFormat src, dst;
};

// YV12 would also land on the default of 2, which does not describe a planar frame. Code that
// sizes such frames checks for the format first, as FrameBytes and SwsFrame do.
int BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PF_RGB24: return 3;
    case PF_RGB32: return 4;
    default: return 2;
    }
}

const char* FormatName(PixelFormat format)
{
    switch (format) {
    case PF_RGB24: return "rgb24";
    case PF_RGB32: return "rgb32";
    case PF_RGB565: return "rgb565";
    case PF_YV12: return "yv12";
    default: return "yuy2";
    }
}

// libyuv: every peer call runs after the mask of its kind is set.
const int kLibyuvSsse3 = libyuv::kCpuInitialized | libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 | libyuv::kCpuHasSSSE3;

// Fills every plain field, since TimedCase has no defaults for them. Our own cases set tierMask
// afterwards, and the unlimited OpenCV cases set inFullWorker.
TimedCase MakeCase(const std::string& who, CaseKind kind, std::function<void()> run)
{
    TimedCase c;
    c.who = who;
    c.kind = kind;
    c.tierMask = 0;
    c.inFullWorker = false;
    c.run = std::move(run);
    return c;
}

// The tiers whose kernels this processor runs, highest first found.
int TopTier()
{
    bool enabled[CPU_TIER_COUNT] = {};
    CpuTiersFromLeaf1(QueryCpuidLeaf1(), enabled);
    int top = 0;
    // The loop goes upwards and each enabled tier overwrites the last, so it ends on the highest.
    // Tier 0 remains when none is enabled.
    for (int t = 0; t < CPU_TIER_COUNT; ++t)
        if (enabled[t])
            top = t;
    return top;
}

// Fills the table as if the processor had tiers 0 to tier and nothing above. A cell with no kernel
// of its own at that tier can thus give the one of a lower tier. Callers compare the result with
// NullKernel to see whether the cell is empty.
ScaleKernelFn KernelUpToTier(int tier, ScaleFilter filter, Formats formats, ScaleMode mode)
{
    bool enabled[CPU_TIER_COUNT] = {};
    for (int t = 0; t <= tier; ++t)
        enabled[t] = true;
    // One table serves all calls and is refilled each time. The result is a function pointer
    // copied out of it, so a later refill does not affect it, but two calls must not run at once.
    static KernelTable table;
    FillKernelTable(table, enabled);
    return table[filter][formats.src][formats.dst][mode];
}

// Position is the tier number, which is also the bit number in tierMask. The filter operations use
// the variant names below in the same way.
const char* const kTierNames[] = {"scalar", "MMX", "SSE2", "SSE3", "SSSE3"};
const char* const kVariantNames[] = {"Generic", "SSE", "SSE2", "SSE3"};

// One case per distinct kernel the tiers pick; none when no tier has a kernel.
bool AddOurKernels(Operation& op, ScaleFilter filter, Formats formats, ScaleMode mode, Geometry g, const u8* src,
                   u8* dst)
{
    for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
        const ScaleKernelFn kernel = KernelUpToTier(tier, filter, formats, mode);
        // An empty cell at this tier is skipped and the search goes on, as a higher tier may still
        // have a kernel.
        if (kernel == &NullKernel)
            continue;
        // A tier that picks a kernel already listed only adds its bit. A kernel picked by tiers 2
        // and 3 is timed once, with a mask of 4 + 8 = 12.
        auto same = std::find_if(op.cases.begin(), op.cases.end(), [&](const TimedCase& c) {
            return c.kind == CASE_OURS && c.who == KernelName(kernel);
        });
        if (same != op.cases.end()) {
            same->tierMask |= 1u << tier;
            continue;
        }
        // The call below holds this pointer by value, so the engine and its tables live as long as
        // the case. Each case gets an engine of its own, because the table layout depends on the
        // kernel.
        auto engine = std::make_shared<CQZ_Scale>();
        if (mode == SCALE_ANY) {
            const bool built = ReadsSimdTables(kernel)
                ? engine->PrepareResampleTablesSimd(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight)
                : engine->PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight);
            // When the tables cannot be built, this tier gets no case and its column shows a dash.
            if (!built)
                continue;
        }
        TimedCase c = MakeCase(KernelName(kernel), CASE_OURS, [=] {
            kernel(*engine, src, 0, dst, g.dstWidth, g.dstHeight, 0);
        });
        c.tierMask = 1u << tier;
        op.cases.push_back(std::move(c));
    }
    return !op.cases.empty();
}

// ---- swscale

AVPixelFormat AvFormat(PixelFormat format)
{
    // The names run opposite ways: our RGB24 and RGB32 hold blue first in memory, which libav
    // calls BGR24 and BGRA.
    switch (format) {
    case PF_RGB24: return AV_PIX_FMT_BGR24;
    case PF_RGB32: return AV_PIX_FMT_BGRA;
    case PF_RGB565: return AV_PIX_FMT_RGB565LE;
    case PF_YV12: return AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_YUYV422;
    }
}

const int kAvSsse3 = AV_CPU_FLAG_MMX | AV_CPU_FLAG_MMXEXT | AV_CPU_FLAG_SSE | AV_CPU_FLAG_SSE2 | AV_CPU_FLAG_SSE3
    | AV_CPU_FLAG_SSSE3;

// Contexts read the processor flags when they are made.
SwsContext* MakeSws(Formats formats, Geometry g, int flags, bool capped)
{
    // The limit is intersected with the flags the processor reports, so that no missing
    // instruction set is switched on. It must be in place before the context is made. The second
    // call, with -1, returns to automatic detection so that later contexts are not limited too.
    av_force_cpu_flags(capped ? (av_get_cpu_flags() & kAvSsse3) : -1);
    SwsContext* context = sws_getContext(g.srcWidth, g.srcHeight, AvFormat(formats.src), g.dstWidth, g.dstHeight,
                                         AvFormat(formats.dst), flags, nullptr, nullptr, nullptr);
    av_force_cpu_flags(-1);
    return context;
}

// The planes and strides of a frame as swscale takes them; a YV12 frame holds Y, V, U.
struct SwsFrame {
    SwsFrame(PixelFormat format, u8* data, int width, int height)
    {
        const int bytesPerPixel = BytesPerPixel(format);
        planes[0] = data;
        // The stride of a planar frame covers luma alone, one byte per pixel. Packed formats
        // multiply by their pixel size.
        strides[0] = format == PF_YV12 ? width : width * bytesPerPixel;
        if (format == PF_YV12) {
            // swscale expects U at index 1 and V at index 2, while the buffer holds V first. For
            // 1920x1080, V starts at byte 2073600 and U at 2592000.
            planes[2] = data + static_cast<size_t>(width) * height;
            planes[1] = planes[2] + static_cast<size_t>(width / 2) * (height / 2);
            strides[1] = strides[2] = width / 2;
        }
    }
    // Entries a format does not use stay null and zero, because swscale takes arrays of four.
    uint8_t* planes[4] = {};
    int strides[4] = {};
};

void AddSws(Operation& op, const std::string& who, Formats formats, Geometry g, int flags, const u8* src, u8* dst)
{
    // SwsFrame serves both directions and so holds writable pointers. The cast is sound because
    // swscale only reads its source.
    const SwsFrame in(formats.src, const_cast<u8*>(src), g.srcWidth, g.srcHeight);
    const SwsFrame out(formats.dst, dst, g.dstWidth, g.dstHeight);
    for (bool capped : {true, false}) {
        SwsContext* context = MakeSws(formats, g, flags, capped);
        // A pair of formats that swscale refuses simply gets no case.
        if (!context)
            continue;
        // The frames are captured by value, so the arrays of planes and strides outlive this
        // function. The slice starts at row 0 and spans the source height, which makes each call
        // convert a whole frame.
        op.cases.push_back(MakeCase(who, capped ? CASE_PEER_CAPPED : CASE_PEER_FULL, [=] {
            sws_scale(context, in.planes, in.strides, 0, g.srcHeight, out.planes, out.strides);
        }));
    }
}

int SwsFlags(Scaling scaling)
{
    switch (scaling) {
    case SCALING_BOX: return SWS_AREA;
    case SCALING_POINT: return SWS_POINT;
    case SCALING_BILINEAR: return SWS_BILINEAR;
    // A 1:1 conversion has nothing to interpolate, so the default is the fast variant.
    default: return SWS_FAST_BILINEAR;
    }
}

void AddSwscale(Operation& op, Formats formats, Scaling scaling, Geometry g, const u8* src, u8* dst)
{
    AddSws(op, "swscale", formats, g, SwsFlags(scaling), src, dst);
    // Bilinear is timed with both swscale scalers, and the table shows whichever is faster.
    if (scaling == SCALING_BILINEAR)
        AddSws(op, "swscale-fastbilin", formats, g, SWS_FAST_BILINEAR, src, dst);
}

// ---- libyuv

libyuv::FilterMode LibyuvFilter(Scaling scaling)
{
    switch (scaling) {
    case SCALING_BOX: return libyuv::kFilterBox;
    case SCALING_BILINEAR: return libyuv::kFilterBilinear;
    // Point sampling and 1:1 both use no filter.
    default: return libyuv::kFilterNone;
    }
}

// Y, U and V planes; the chroma planes of 4:2:0 have half the rows.
struct Planes {
    // Allocates tightly packed planes, so each stride equals its plane's width. Odd widths round
    // the chroma up: 721 gives 361. The memory belongs to buffers, so copies of this struct share
    // the same planes and can be captured by value.
    Planes(Buffers& buffers, int width, int height, bool halfRows)
        : width(width), height(height), chromaWidth((width + 1) / 2),
          chromaHeight(halfRows ? (height + 1) / 2 : height)
    {
        y = buffers.Make(static_cast<size_t>(width) * height, 0);
        u = buffers.Make(static_cast<size_t>(chromaWidth) * chromaHeight, 0);
        v = buffers.Make(static_cast<size_t>(chromaWidth) * chromaHeight, 0);
    }
    // A YV12 frame in one buffer: Y, then V, then U.
    Planes(const u8* yv12, int width, int height)
        : width(width), height(height), chromaWidth(width / 2), chromaHeight(height / 2)
    {
        // Only points into the given frame and allocates nothing. V comes before U here, and
        // assigning them the other way round would swap the colour differences.
        y = const_cast<u8*>(yv12);
        v = y + static_cast<size_t>(width) * height;
        u = v + static_cast<size_t>(chromaWidth) * chromaHeight;
    }
    int width, height, chromaWidth, chromaHeight;
    u8 *y, *u, *v;
};

// The shared signature of the packers: Y, U and V, each with its stride, then the destination with
// its stride, then width and height. It lets one pointer stand for any destination format.
typedef int (*PlanarToPacked)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int, uint8_t*, int, int, int);

PlanarToPacked PackedFrom422(PixelFormat format)
{
    switch (format) {
    case PF_YUY2: return libyuv::I422ToYUY2;
    case PF_RGB24: return libyuv::I422ToRGB24;
    case PF_RGB565: return libyuv::I422ToRGB565;
    // RGB32 takes the default. What libyuv calls ARGB is stored as blue, green, red, alpha, the
    // same order as RGB32.
    default: return libyuv::I422ToARGB;
    }
}

// The 4:2:0 counterpart of PackedFrom422, for chroma planes with half the rows. Using the wrong
// set would read past the end of the chroma planes or leave half their rows unused.
PlanarToPacked PackedFrom420(PixelFormat format)
{
    switch (format) {
    case PF_YUY2: return libyuv::I420ToYUY2;
    case PF_RGB24: return libyuv::I420ToRGB24;
    case PF_RGB565: return libyuv::I420ToRGB565;
    default: return libyuv::I420ToARGB;
    }
}

void Pack(PlanarToPacked pack, const Planes& p, u8* dst, int dstStride)
{
    pack(p.y, p.width, p.u, p.chromaWidth, p.v, p.chromaWidth, dst, dstStride, p.width, p.height);
}

// A YUY2 or YV12 source as planes, scaled as planes (when the sizes differ) and packed into
// the destination.
std::function<void()> LibyuvFromYuv(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src,
                                    u8* dst)
{
    const bool yv12 = formats.src == PF_YV12;
    // A YV12 source is read in place. A YUY2 source needs planes of its own, with chroma at full
    // height, which the call fills. They are allocated here and not in the call, so allocation is
    // not timed.
    const Planes in = yv12 ? Planes(src, g.srcWidth, g.srcHeight) : Planes(buffers, g.srcWidth, g.srcHeight, false);
    // At 1:1 the output planes are the input planes themselves, and the scaling step below is
    // skipped.
    const Planes out = scaling == SCALING_COPY ? in : Planes(buffers, g.dstWidth, g.dstHeight, yv12);
    const PlanarToPacked pack = yv12 ? PackedFrom420(formats.dst) : PackedFrom422(formats.dst);
    const libyuv::FilterMode filter = LibyuvFilter(scaling);
    const int dstStride = g.dstWidth * BytesPerPixel(formats.dst);
    return [=] {
        // Unpacking is part of the timed work, because a caller who starts from YUY2 would have to
        // pay for it as well.
        if (!yv12)
            libyuv::YUY2ToI422(src, 2 * g.srcWidth, in.y, in.width, in.u, in.chromaWidth, in.v, in.chromaWidth,
                               in.width, in.height);
        if (scaling != SCALING_COPY) {
            (yv12 ? libyuv::I420Scale : libyuv::I422Scale)(in.y, in.width, in.u, in.chromaWidth, in.v,
                                                          in.chromaWidth, in.width, in.height, out.y, out.width,
                                                          out.u, out.chromaWidth, out.v, out.chromaWidth, out.width,
                                                          out.height, filter);
        }
        Pack(pack, out, dst, dstStride);
    };
}

// ARGBScale's box at 1/8 averages only a 2x2 sample of each block: 1/8 is 1/2 then 1/4.
std::function<void()> LibyuvArgbScale(Buffers& buffers, Scaling scaling, Geometry g, const u8* in, u8* out)
{
    const libyuv::FilterMode filter = LibyuvFilter(scaling);
    // Holds only when the width divides exactly. 1920 goes to 960x540 and then 240x135, while a
    // width of 724 gives 90, and 90 * 8 is 720, so it is scaled in one step.
    if (scaling == SCALING_BOX && g.dstWidth * 8 == g.srcWidth) {
        const int midWidth = g.srcWidth / 2, midHeight = g.srcHeight / 2;
        // Four bytes per pixel for the halved frame between the two steps. The returned call keeps
        // only the pointer, and buffers keeps the memory.
        u8* mid = buffers.Make(static_cast<size_t>(midWidth) * midHeight * 4, 0);
        return [=] {
            libyuv::ARGBScale(in, 4 * g.srcWidth, g.srcWidth, g.srcHeight, mid, 4 * midWidth, midWidth, midHeight,
                              filter);
            libyuv::ARGBScale(mid, 4 * midWidth, midWidth, midHeight, out, 4 * g.dstWidth, g.dstWidth, g.dstHeight,
                              filter);
        };
    }
    return [=] {
        libyuv::ARGBScale(in, 4 * g.srcWidth, g.srcWidth, g.srcHeight, out, 4 * g.dstWidth, g.dstWidth, g.dstHeight,
                          filter);
    };
}

typedef int (*PackedToPacked)(const uint8_t*, int, uint8_t*, int, int, int);

// Narrows an ARGB frame to the destination format. For RGB32 nothing has to change, so the default
// is a plain copy.
PackedToPacked PackedFromArgb(PixelFormat format)
{
    switch (format) {
    case PF_YUY2: return libyuv::ARGBToYUY2;
    case PF_RGB24: return libyuv::ARGBToRGB24;
    case PF_RGB565: return libyuv::ARGBToRGB565;
    default: return libyuv::ARGBCopy;
    }
}

// At 1920 pixels a strip takes 122880 bytes, where a full ARGB frame would take 8294400. The
// intermediate rows are thus reused and do not run through memory a second time.
const int kStripRows = 16;

// An RGB24 or RGB32 source as ARGB, scaled as ARGB and narrowed to the destination; a 1:1
// conversion goes through an ARGB strip of 16 rows.
std::function<void()> LibyuvFromRgb(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src,
                                    u8* dst)
{
    const bool rgb24 = formats.src == PF_RGB24;
    const int srcStride = g.srcWidth * BytesPerPixel(formats.src);
    const int dstStride = g.dstWidth * BytesPerPixel(formats.dst);
    const PackedToPacked narrow = PackedFromArgb(formats.dst);
    if (scaling == SCALING_COPY) {
        // An RGB32 source already has the ARGB layout, so one call is enough and no strip is
        // needed.
        if (!rgb24)
            return [=] { narrow(src, srcStride, dst, dstStride, g.dstWidth, g.dstHeight); };
        u8* strip = buffers.Make(static_cast<size_t>(g.srcWidth) * kStripRows * 4, 0);
        return [=] {
            for (int y = 0; y < g.srcHeight; y += kStripRows) {
                // The last strip may be shorter: 1080 rows make 67 strips of 16 and one of 8.
                const int rows = std::min(kStripRows, g.srcHeight - y);
                libyuv::RGB24ToARGB(src + static_cast<size_t>(srcStride) * y, srcStride, strip, 4 * g.srcWidth,
                                    g.srcWidth, rows);
                narrow(strip, 4 * g.srcWidth, dst + static_cast<size_t>(dstStride) * y, dstStride, g.dstWidth, rows);
            }
        };
    }
    // Points to a buffer of our own for RGB24 and to the source itself for RGB32. The call below
    // writes through it only in the RGB24 case, so the source frame is never changed.
    const u8* wide = rgb24 ? buffers.Make(static_cast<size_t>(g.srcWidth) * g.srcHeight * 4, 0) : src;
    // An RGB32 destination is scaled into directly, which saves the narrowing step. Other formats
    // need a full ARGB frame in between.
    u8* scaled = formats.dst == PF_RGB32 ? dst : buffers.Make(static_cast<size_t>(g.dstWidth) * g.dstHeight * 4, 0);
    const std::function<void()> scale = LibyuvArgbScale(buffers, scaling, g, wide, scaled);
    return [=] {
        if (rgb24)
            libyuv::RGB24ToARGB(src, srcStride, const_cast<u8*>(wide), 4 * g.srcWidth, g.srcWidth, g.srcHeight);
        scale();
        if (formats.dst != PF_RGB32)
            narrow(scaled, 4 * g.dstWidth, dst, dstStride, g.dstWidth, g.dstHeight);
    };
}

// A YUY2 source converted 1:1 to RGB24 or RGB565 through an ARGB strip of 16 rows.
std::function<void()> LibyuvYuy2ThroughArgb(Buffers& buffers, PixelFormat dstFormat, Geometry g, const u8* src,
                                            u8* dst)
{
    u8* strip = buffers.Make(static_cast<size_t>(g.srcWidth) * kStripRows * 4, 0);
    const PackedToPacked narrow = PackedFromArgb(dstFormat);
    const int dstStride = g.dstWidth * BytesPerPixel(dstFormat);
    return [=] {
        for (int y = 0; y < g.srcHeight; y += kStripRows) {
            const int rows = std::min(kStripRows, g.srcHeight - y);
            // Rows are unpacked into the start of the strip each time and narrowed at once, before
            // the next group overwrites them.
            libyuv::YUY2ToARGB(src + static_cast<size_t>(2 * g.srcWidth) * y, 2 * g.srcWidth, strip, 4 * g.srcWidth,
                               g.srcWidth, rows);
            narrow(strip, 4 * g.srcWidth, dst + static_cast<size_t>(dstStride) * y, dstStride, g.dstWidth, rows);
        }
    };
}

// The order of the tests matters. Equal formats at 1:1 are a plain copy, and the other 1:1
// conversions from YUY2 go through ARGB. What is left of the YUV sources, 1:1 from YV12 included,
// works on planes, and RGB sources come last.
std::function<void()> LibyuvCall(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src,
                                 u8* dst)
{
    if (scaling == SCALING_COPY && formats.src == formats.dst) {
        // CopyPlane counts bytes and not pixels, so the row is passed as its byte length both for
        // the strides and for the width.
        const int rowBytes = g.srcWidth * BytesPerPixel(formats.src);
        return [=] { libyuv::CopyPlane(src, rowBytes, dst, rowBytes, rowBytes, g.srcHeight); };
    }
    if (scaling == SCALING_COPY && formats.src == PF_YUY2) {
        if (formats.dst == PF_RGB32)
            return [=] { libyuv::YUY2ToARGB(src, 2 * g.srcWidth, dst, 4 * g.dstWidth, g.dstWidth, g.dstHeight); };
        return LibyuvYuy2ThroughArgb(buffers, formats.dst, g, src, dst);
    }
    if (formats.src == PF_YUY2 || formats.src == PF_YV12)
        return LibyuvFromYuv(buffers, formats, scaling, g, src, dst);
    return LibyuvFromRgb(buffers, formats, scaling, g, src, dst);
}

void AddLibyuv(Operation& op, const std::string& who, std::function<void()> call)
{
    for (bool capped : {true, false}) {
        op.cases.push_back(MakeCase(who, capped ? CASE_PEER_CAPPED : CASE_PEER_FULL, [=] {
            // The mask is global to libyuv and the cases run in shuffled order, so each call sets
            // its own limit first. Setting it once at start would let the last case decide for
            // all.
            libyuv::MaskCpuFlags(capped ? kLibyuvSsse3 : -1);
            call();
        }));
    }
}

// ---- OpenCV: limited (or not) for the whole process; the unlimited cases run in the worker.

int OpenCvInterpolation(Scaling scaling)
{
    switch (scaling) {
    case SCALING_BOX: return cv::INTER_AREA;
    case SCALING_POINT: return cv::INTER_NEAREST;
    default: return cv::INTER_LINEAR;
    }
}

int CvType(PixelFormat format)
{
    return CV_8UC(BytesPerPixel(format));
}

cv::Mat Frame(PixelFormat format, int width, int height, u8* data)
{
    // OpenCV takes a YV12 frame as one channel with half as many rows again: 1080 rows become
    // 1620. The matrix only wraps the memory, so results land in the shared frames.
    if (format == PF_YV12)
        return cv::Mat(height * 3 / 2, width, CV_8UC1, data);
    return cv::Mat(height, width, CvType(format), data);
}

// The conversion from a YUV source to BGR (RGB24) or BGRA (RGB32).
int YuvDecode(PixelFormat src, PixelFormat wide)
{
    if (src == PF_YV12)
        return wide == PF_RGB32 ? cv::COLOR_YUV2BGRA_YV12 : cv::COLOR_YUV2BGR_YV12;
    return wide == PF_RGB32 ? cv::COLOR_YUV2BGRA_YUY2 : cv::COLOR_YUV2BGR_YUY2;
}

// The conversion between RGB formats; -1 for none.
int RgbConversion(PixelFormat from, PixelFormat to)
{
    // YUY2 never arrives here as a target, because OpenCvCall turns that destination down first.
    if (from == to)
        return -1;
    if (to == PF_RGB565)
        return from == PF_RGB24 ? cv::COLOR_BGR2BGR565 : cv::COLOR_BGRA2BGR565;
    return to == PF_RGB24 ? cv::COLOR_BGRA2BGR : cv::COLOR_BGR2BGRA;
}

// A YUV source is converted to BGR or BGRA first, then resized, then narrowed; an RGB
// source is resized first, then converted. No call writes YUY2.
bool OpenCvCall(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src, u8* dst,
                std::function<void()>& call)
{
    const bool scaled = scaling != SCALING_COPY;
    // False means that the operation gets no OpenCV case. That applies to YUY2 destinations and to
    // plain copies, where there is nothing to convert.
    if (formats.dst == PF_YUY2 || (formats.src == formats.dst && !scaled))
        return false;
    const bool yuv = formats.src == PF_YUY2 || formats.src == PF_YV12;
    // The format resized in, and its buffers before and after resizing.
    const PixelFormat stage = yuv ? (formats.dst == PF_RGB32 ? PF_RGB32 : PF_RGB24) : formats.src;
    const int bytes = BytesPerPixel(stage);
    const cv::Mat in = Frame(formats.src, g.srcWidth, g.srcHeight, const_cast<u8*>(src));
    const cv::Mat out = Frame(formats.dst, g.dstWidth, g.dstHeight, dst);
    // Chooses where the first step writes. An RGB source needs no decoding, so this is the source
    // itself. At 1:1 with a matching format it is the destination, and otherwise a buffer of its
    // own.
    const cv::Mat decoded = !yuv ? in
        : (!scaled && stage == formats.dst)
        ? out
        : cv::Mat(g.srcHeight, g.srcWidth, CvType(stage), buffers.Make(static_cast<size_t>(g.srcWidth) * g.srcHeight * bytes, 0));
    // Follows the same idea for the second step. YUY2 to RGB565 at half size decodes to BGR at
    // full size, resizes into a BGR buffer of 960x540 for a 1080p frame, and narrows from there.
    // YUY2 to RGB32 at 1:1 decodes straight into the destination.
    const cv::Mat resized = !scaled ? decoded
        : stage == formats.dst
        ? out
        : cv::Mat(g.dstHeight, g.dstWidth, CvType(stage), buffers.Make(static_cast<size_t>(g.dstWidth) * g.dstHeight * bytes, 0));
    // -1 marks a step that is not needed, and the call below tests for it.
    const int decode = yuv ? YuvDecode(formats.src, stage) : -1;
    const int narrow = RgbConversion(stage, formats.dst);
    const int interpolation = OpenCvInterpolation(scaling);
    call = [=] {
        // Captured values are const inside the call, so new headers are made that share the same
        // pixels. Sizes and types already match, so OpenCV writes into the given memory. A
        // mismatch would make it allocate a new matrix, and the result would miss the destination.
        cv::Mat d = decoded, r = resized, o = out;
        if (decode >= 0)
            cv::cvtColor(in, d, decode);
        if (scaled)
            cv::resize(d, r, r.size(), 0, 0, interpolation);
        if (narrow >= 0)
            cv::cvtColor(r, o, narrow);
    };
    return true;
}

// make(capped) gives the call; the unlimited OpenCV case of a limited run is timed in the worker.
void AddOpenCvCase(Operation& op, const std::string& who,
                   const std::function<std::function<void()>(bool capped)>& make)
{
    // This call runs in the parent, where the environment variable limits OpenCV. Both cases are
    // added in both processes, so an index means the same in the parent and the worker.
    op.cases.push_back(MakeCase(who, CASE_PEER_CAPPED, make(true)));
    TimedCase full = MakeCase(who, CASE_PEER_FULL, make(false));
    full.inFullWorker = true;
    op.cases.push_back(std::move(full));
}

// memcpy of the operation's copy bytes: the limit of the memory traffic.
void AddCopyLimit(Operation& op, Buffers& buffers)
{
    // The average of source and destination is read once and written once, so the total traffic
    // equals that of the operation. 1080p YUY2 to RGB32 has 4147200 and 8294400 bytes, so 6220800
    // are copied.
    const size_t bytes = static_cast<size_t>(op.copyBytes);
    const u8* from = buffers.Make(bytes, 9);
    u8* to = buffers.Make(bytes, 0);
    op.cases.push_back(MakeCase("memcpy", CASE_LIMIT, [=] { std::memcpy(to, from, bytes); }));
}

// ---- the scaling operations

// The modes timed for each source and destination: 1:1, the square reductions and the
// any-ratio cell at four thirds of the source.
struct ReductionMode {
    // The mode selects our kernel, while the divisor gives the peers and the buffers their sizes.
    // The two have to agree.
    ScaleMode mode;
    int divisor; // 0: four thirds of the source
    const char* averageName;
    const char* dropName; // nullptr: the drop cell is not timed
};

// The FILTER_DROP 1:1 cells timed: those with kernels of their own above the scalar tier; the
// others hold the 1:1 operation's scalar kernel.
const PixelFormat kPointOneToOneSources[] = {PF_YUY2, PF_RGB24};
const PixelFormat kPointOneToOneDestinations[] = {PF_RGB32, PF_RGB565};

bool IsTimed(ScaleFilter filter, Formats formats, ScaleMode mode)
{
    // Everything except a 1:1 cell under FILTER_DROP passes. Of those, YUY2 to RGB32 is timed and
    // RGB32 to RGB24 is not.
    if (filter != FILTER_DROP || mode != SCALE_1X1)
        return true;
    const auto listed = [](const auto& list, PixelFormat format) {
        return std::find(std::begin(list), std::end(list), format) != std::end(list);
    };
    return listed(kPointOneToOneSources, formats.src) && listed(kPointOneToOneDestinations, formats.dst);
}

const ReductionMode kModes[] = {
    {SCALE_1X1, 1, "1:1", "1:1 point"},
    {SCALE_HALF, 2, "box/2", "point/2"},
    {SCALE_QUARTER, 4, "box/4", "point/4"},
    {SCALE_EIGHTH, 8, "box/8", "point/8"},
    {SCALE_ANY, 0, "bilinear x4/3", "nearest x4/3"},
};

const PixelFormat kSources[] = {PF_YUY2, PF_YV12, PF_RGB24, PF_RGB32};
const PixelFormat kDestinations[] = {PF_YUY2, PF_RGB24, PF_RGB32, PF_RGB565};

Scaling ScalingOf(ScaleFilter filter, const ReductionMode& mode)
{
    // Tested before the filter, so that a 1:1 cell under FILTER_DROP is a plain conversion for the
    // peers as well.
    if (mode.mode == SCALE_1X1)
        return SCALING_COPY;
    if (filter == FILTER_DROP)
        return SCALING_POINT;
    return mode.mode == SCALE_ANY ? SCALING_BILINEAR : SCALING_BOX;
}

// Whole-number arithmetic: 720x576 at four thirds becomes 960x768, and 1920x1080 becomes
// 2560x1440. Other sizes are rounded down.
Geometry GeometryOf(const ReductionMode& mode, int width, int height)
{
    if (mode.divisor == 0)
        return {width, height, width * 4 / 3, height * 4 / 3};
    return {width, height, width / mode.divisor, height / mode.divisor};
}

size_t FrameBytes(PixelFormat format, int width, int height)
{
    const size_t pixels = static_cast<size_t>(width) * height;
    return format == PF_YV12 ? pixels * 3 / 2 : pixels * BytesPerPixel(format);
}

bool HasKernel(ScaleFilter filter, Formats formats, ScaleMode mode)
{
    // With all tiers enabled, an empty cell means that no tier has a kernel. Asking first avoids
    // allocating frames for an operation that would be dropped.
    return KernelUpToTier(CPU_TIER_COUNT - 1, filter, formats, mode) != &NullKernel;
}

Operation NewOperation(const std::string& name, int width, int height, double pixels, double copyBytes)
{
    Operation op;
    op.name = name;
    op.width = width;
    op.height = height;
    op.pixels = pixels;
    op.copyBytes = copyBytes;
    // These are the values for the scaling kernels. NewFilterOperation replaces both, since the
    // filter numbers its variants separately.
    op.topTier = TopTier();
    op.tierNames.assign(std::begin(kTierNames), std::end(kTierNames));
    return op;
}

void AddScaleOperation(std::vector<Operation>& out, ScaleFilter filter, Formats formats, const ReductionMode& mode,
                       int width, int height, Buffers& buffers)
{
    const Geometry g = GeometryOf(mode, width, height);
    const Scaling scaling = ScalingOf(filter, mode);
    const size_t srcBytes = FrameBytes(formats.src, g.srcWidth, g.srcHeight);
    const size_t dstBytes = FrameBytes(formats.dst, g.dstWidth, g.dstHeight);
    const std::string name = std::string(FormatName(formats.src)) + ">" + FormatName(formats.dst) + " "
        + (filter == FILTER_DROP ? mode.dropName : mode.averageName);
    // The larger of the two frames counts as the work: a reduction is rated by its source pixels,
    // an enlargement by its destination pixels.
    Operation op = NewOperation(name, width, height,
                                std::max(double(g.srcWidth) * g.srcHeight, double(g.dstWidth) * g.dstHeight),
                                (srcBytes + dstBytes) / 2.0);
    // All cases of the operation share these two frames, so ours and the peers read the same
    // picture from the same memory. A seed other than 0 fills the source with noise, while the
    // destination starts as zeros.
    const u8* src = buffers.Make(srcBytes, 7);
    u8* dst = buffers.Make(dstBytes, 0);
    // Peers are added only when we have a kernel to compare. Otherwise the operation is discarded,
    // though its frames stay in buffers.
    if (!AddOurKernels(op, filter, formats, mode.mode, g, src, dst))
        return;
    AddLibyuv(op, "libyuv", LibyuvCall(buffers, formats, scaling, g, src, dst));
    AddSwscale(op, formats, scaling, g, src, dst);
    std::function<void()> openCv;
    // The limit flag is ignored here because this call is pure OpenCV, whose limit belongs to the
    // process and not to the call.
    if (OpenCvCall(buffers, formats, scaling, g, src, dst, openCv))
        AddOpenCvCase(op, "opencv", [=](bool) { return openCv; });
    AddCopyLimit(op, buffers);
    out.push_back(std::move(op));
}

// Every cell some tier has a kernel for.
void AddScaleOperations(std::vector<Operation>& out, int width, int height, Buffers& buffers)
{
    // The nesting gives a fixed order. The parent and its worker rely on that, as they name
    // operations by position.
    for (PixelFormat src : kSources)
        for (PixelFormat dst : kDestinations)
            for (ScaleFilter filter : {FILTER_AVERAGE, FILTER_DROP})
                for (const ReductionMode& mode : kModes) {
                    const char* name = filter == FILTER_DROP ? mode.dropName : mode.averageName;
                    if (name && IsTimed(filter, {src, dst}, mode.mode) && HasKernel(filter, {src, dst}, mode.mode))
                        AddScaleOperation(out, filter, {src, dst}, mode, width, height, buffers);
                }
}

// ---- the filter

// Runs with the chosen primitive variant and puts back the processor's.
struct VariantScope {
    // Reads the current variant before replacing it. The destructor also runs when the timed call
    // throws, so the setting cannot leak into the next case.
    explicit VariantScope(int variant) : saved(g_imgVariant.load()) { g_imgVariant.store(variant); }
    ~VariantScope() { g_imgVariant.store(saved); }
    int32_t saved;
};

int FilterVariant()
{
    // Dispatch is set up before the variant is read, so that the value does not depend on whether
    // the library was used earlier.
    ImgInitDispatch();
    return g_imgVariant.load();
}

Operation NewFilterOperation(const std::string& name, int width, int height, int bytesPerPixel)
{
    // Source and destination have the same size here, so their average is simply the size of one
    // frame.
    const double bytes = double(width) * height * bytesPerPixel;
    Operation op = NewOperation(name, width, height, double(width) * height, bytes);
    op.topTier = FilterVariant();
    op.tierNames.assign(std::begin(kVariantNames), std::end(kVariantNames));
    return op;
}

void AddVariantCases(Operation& op, const std::function<void()>& run)
{
    for (int variant = 0; variant < IMG_VARIANT_COUNT; ++variant) {
        TimedCase c = MakeCase(std::string("ours/") + kVariantNames[variant], CASE_OURS, [=] {
            // The variant is set inside the call and not while the list is built, because cases
            // run later and in shuffled order. Each call therefore brings its own setting and
            // undoes it.
            VariantScope scope(variant);
            run();
        });
        // Unlike the scaling kernels, every variant has a case of its own, so each mask has a
        // single bit.
        c.tierMask = 1u << variant;
        op.cases.push_back(std::move(c));
    }
}

void AddMedianPlane(std::vector<Operation>& out, int width, int height, Buffers& buffers)
{
    Operation op = NewFilterOperation("3x3 median, gray plane", width, height, 1);
    int borderedStep = 0, outStep = 0;
    // One spare pixel on each side, so the window can read around the edge pixels. Rows may be
    // longer than the width, so all later addressing uses the returned step.
    u8* bordered = ImgPlaneAlloc8u(width + 2, height + 2, &borderedStep);
    u8* planeOut = ImgPlaneAlloc8u(width, height, &outStep);
    std::memcpy(bordered, buffers.Make(static_cast<size_t>(borderedStep) * (height + 2), 3),
                static_cast<size_t>(borderedStep) * (height + 2));
    AddVariantCases(op, [=] {
        // Starts at the second row and second column, which is the first real pixel inside the
        // border.
        ImgMedianFilter8u(bordered + borderedStep + 1, borderedStep, planeOut, outStep, width, height, 3, 3, 1, 1);
    });
    // OpenCV gets a tightly packed plane without a border. It draws on the same seed, so the noise
    // has the same character as in our plane.
    const cv::Mat in(height, width, CV_8UC1, buffers.Make(static_cast<size_t>(width) * height, 3));
    const cv::Mat result(height, width, CV_8UC1, buffers.Make(static_cast<size_t>(width) * height, 0));
    AddCopyLimit(op, buffers);
    AddOpenCvCase(op, "opencv", [=](bool) {
        return [=] {
            // A header that can be passed as output. It refers to the same pixels as result, whose
            // size already fits, so nothing is allocated while timing.
            cv::Mat o = result;
            cv::medianBlur(in, o, 3);
        };
    });
    out.push_back(std::move(op));
}

// The three planes of a YUY2 frame, filtered plane by plane, joined again.
struct PlaneFilter {
    std::function<void(const cv::Mat& in, cv::Mat& out)> filter;
};

std::function<void()> SplitFilterJoin(Buffers& buffers, int width, int height, const u8* src, u8* dst,
                                      const PlaneFilter& plane)
{
    // Both sets of planes are 4:2:2, with chroma at full height as YUY2 has it, so splitting and
    // joining lose nothing.
    const Planes in(buffers, width, height, false);
    const Planes out(buffers, width, height, false);
    return [=] {
        // Splitting and joining are timed with the filter because our filter takes and returns the
        // packed frame, and the peer has to do the same job.
        libyuv::YUY2ToI422(src, 2 * width, in.y, in.width, in.u, in.chromaWidth, in.v, in.chromaWidth, width,
                           height);
        const u8* const inPlanes[3] = {in.y, in.u, in.v};
        u8* const outPlanes[3] = {out.y, out.u, out.v};
        for (int p = 0; p < 3; ++p) {
            // Chroma planes are half as wide: 960 columns for a 1920 pixel frame, with the same
            // number of rows.
            const int w = p == 0 ? width : in.chromaWidth;
            const cv::Mat a(height, w, CV_8UC1, const_cast<u8*>(inPlanes[p]));
            // Wraps the output plane. The filter has to write into this memory and must not
            // replace the matrix, or the join below would read old data.
            cv::Mat b(height, w, CV_8UC1, outPlanes[p]);
            plane.filter(a, b);
        }
        libyuv::I422ToYUY2(out.y, out.width, out.u, out.chromaWidth, out.v, out.chromaWidth, dst, 2 * width, width,
                           height);
    };
}

// Local mean and variance over 3x3, the gain max(var - noise, 0) / max(var, noise), in
// 16-row strips (each strip reads the rows around it for its border).
void WienerPlane(const cv::Mat& in, cv::Mat& out)
{
    const float noise = 6.5f;
    // Kept between strips and calls, so the scratch matrices are allocated again only when the
    // strip size changes, for example between luma and chroma.
    thread_local cv::Mat mean, square, variance, gain, centre, limit;
    for (int y = 0; y < in.rows; y += 16) {
        const cv::Range rows(y, std::min(in.rows, y + 16));
        const cv::Mat strip = in.rowRange(rows);
        cv::boxFilter(strip, mean, CV_32F, cv::Size(3, 3));
        cv::sqrBoxFilter(strip, square, CV_32F, cv::Size(3, 3));
        // The matrix holds the squared mean for a moment. The next line turns it into the mean of
        // the squares minus the square of the mean, which is the variance.
        cv::multiply(mean, mean, variance);
        cv::subtract(square, variance, variance);
        // The divisor is never below 6.5, so a flat area with no variance does not divide by zero.
        cv::max(variance, noise, limit);
        cv::subtract(variance, noise, gain);
        // Variance below the noise level gives gain 0, and the pixel becomes the local mean. With
        // a variance of 26 the gain is 19.5 / 26 = 0.75, so a pixel of 120 around a mean of 100
        // becomes 115.
        cv::max(gain, 0.0f, gain);
        cv::divide(gain, limit, gain);
        strip.convertTo(centre, CV_32F);
        cv::subtract(centre, mean, centre);
        cv::multiply(centre, gain, centre);
        cv::add(centre, mean, centre);
        // A view of the matching rows of the output. Its size and type fit, so the conversion
        // writes in place, rounding and limiting values to 0 to 255.
        cv::Mat target = out.rowRange(rows);
        centre.convertTo(target, CV_8U);
    }
}

void AddFrameFilter(std::vector<Operation>& out, const char* name, DenoiseMode mode, const PlaneFilter& peer,
                    int width, int height, Buffers& buffers)
{
    Operation op = NewFilterOperation(name, width, height, 2);
    const size_t bytes = static_cast<size_t>(width) * height * 2;
    u8* src = buffers.Make(bytes, 5);
    u8* dst = buffers.Make(bytes, 0);
    // All variants share one filter object, kept alive by the captured pointer. They run one after
    // another, so they do not use it at the same time.
    auto filter = std::make_shared<CQZ_Filter>(width, height);
    AddVariantCases(op, [=] { filter->Filter(mode, src, 2 * width, dst, 2 * width); });
    const std::function<void()> call = SplitFilterJoin(buffers, width, height, src, dst, peer);
    AddCopyLimit(op, buffers);
    AddOpenCvCase(op, "libyuv+opencv", [=](bool capped) {
        return [=] {
            // This case mixes two libraries. The libyuv part is limited here on each call, while
            // the OpenCV part follows the process it runs in.
            libyuv::MaskCpuFlags(capped ? kLibyuvSsse3 : -1);
            call();
        };
    });
    out.push_back(std::move(op));
}

} // namespace

unsigned char* Buffers::Make(size_t bytes, unsigned seed)
{
    // The bytes sit in a vector of their own behind a shared pointer. The list of held buffers can
    // grow and move without changing the address returned, which stays valid as long as this
    // object does.
    auto data = std::make_shared<std::vector<unsigned char>>(bytes);
    uint32_t state = 12345 + seed;
    for (unsigned char& b : *data) {
        state = state * 1664525u + 1013904223u;
        // Seed 0 gives zeros, and any other seed gives the top byte of the generator. The same
        // seed and size always give the same bytes, so parent and worker time identical frames.
        b = seed ? static_cast<unsigned char>(state >> 24) : 0;
    }
    held.push_back(data);
    return data->data();
}

void AddOperations(std::vector<Operation>& out, int width, int height, Buffers& buffers)
{
    // Turns off OpenCV's own threading, so its figures are for one thread.
    cv::setNumThreads(0);
    av_log_set_level(AV_LOG_ERROR);
    AddScaleOperations(out, width, height, buffers);
    AddMedianPlane(out, width, height, buffers);
    // Wrapped in the same type as WienerPlane, so that both filters go through the same split and
    // join.
    const PlaneFilter median = {[](const cv::Mat& in, cv::Mat& o) { cv::medianBlur(in, o, 3); }};
    AddFrameFilter(out, "median denoise, YUY2 frame", DENOISE_MEDIAN, median, width, height, buffers);
    AddFrameFilter(out, "adaptive filter, YUY2 frame", DENOISE_WIENER, PlaneFilter{WienerPlane}, width, height,
                   buffers);
}
