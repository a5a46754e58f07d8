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

enum Scaling { SCALING_COPY, SCALING_BOX, SCALING_POINT, SCALING_BILINEAR };

struct Geometry {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

struct Formats {
    PixelFormat src, dst;
};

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
    default: return "yuy2";
    }
}

// libyuv: every peer call runs after the mask of its kind is set.
const int kLibyuvSsse3 = libyuv::kCpuInitialized | libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 | libyuv::kCpuHasSSSE3;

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
    for (int t = 0; t < CPU_TIER_COUNT; ++t)
        if (enabled[t])
            top = t;
    return top;
}

ScaleKernelFn KernelUpToTier(int tier, ScaleFilter filter, Formats formats, ScaleMode mode)
{
    bool enabled[CPU_TIER_COUNT] = {};
    for (int t = 0; t <= tier; ++t)
        enabled[t] = true;
    static KernelTable table;
    FillKernelTable(table, enabled);
    return table[filter][formats.src][formats.dst][mode];
}

const char* const kTierNames[] = {"scalar", "MMX", "SSE2", "SSE3", "SSSE3"};
const char* const kVariantNames[] = {"Generic", "SSE", "SSE2", "SSE3"};

// One case per distinct kernel the tiers pick; none when no tier has a kernel.
bool AddOurKernels(Operation& op, ScaleFilter filter, Formats formats, ScaleMode mode, Geometry g, const u8* src,
                   u8* dst)
{
    for (int tier = 0; tier < CPU_TIER_COUNT; ++tier) {
        const ScaleKernelFn kernel = KernelUpToTier(tier, filter, formats, mode);
        if (kernel == &NullKernel)
            continue;
        auto same = std::find_if(op.cases.begin(), op.cases.end(), [&](const TimedCase& c) {
            return c.kind == CASE_OURS && c.who == KernelName(kernel);
        });
        if (same != op.cases.end()) {
            same->tierMask |= 1u << tier;
            continue;
        }
        auto engine = std::make_shared<CQZ_Scale>();
        if (mode == SCALE_ANY) {
            const bool built = kernel == &Yuy2ToYuy2_Any_MMX
                ? engine->PrepareResampleTablesSimd(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight)
                : engine->PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight);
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
    switch (format) {
    case PF_RGB24: return AV_PIX_FMT_BGR24;
    case PF_RGB32: return AV_PIX_FMT_BGRA;
    case PF_RGB565: return AV_PIX_FMT_RGB565LE;
    default: return AV_PIX_FMT_YUYV422;
    }
}

const int kAvSsse3 = AV_CPU_FLAG_MMX | AV_CPU_FLAG_MMXEXT | AV_CPU_FLAG_SSE | AV_CPU_FLAG_SSE2 | AV_CPU_FLAG_SSE3
    | AV_CPU_FLAG_SSSE3;

// Contexts read the processor flags when they are made.
SwsContext* MakeSws(Formats formats, Geometry g, int flags, bool capped)
{
    av_force_cpu_flags(capped ? (av_get_cpu_flags() & kAvSsse3) : -1);
    SwsContext* context = sws_getContext(g.srcWidth, g.srcHeight, AvFormat(formats.src), g.dstWidth, g.dstHeight,
                                         AvFormat(formats.dst), flags, nullptr, nullptr, nullptr);
    av_force_cpu_flags(-1);
    return context;
}

void AddSws(Operation& op, const std::string& who, Formats formats, Geometry g, int flags, const u8* src, u8* dst)
{
    for (bool capped : {true, false}) {
        SwsContext* context = MakeSws(formats, g, flags, capped);
        if (!context)
            continue;
        const int srcStride = g.srcWidth * BytesPerPixel(formats.src);
        const int dstStride = g.dstWidth * BytesPerPixel(formats.dst);
        op.cases.push_back(MakeCase(who, capped ? CASE_PEER_CAPPED : CASE_PEER_FULL, [=] {
            const uint8_t* const in[4] = {src, nullptr, nullptr, nullptr};
            uint8_t* const out[4] = {dst, nullptr, nullptr, nullptr};
            const int inStride[4] = {srcStride, 0, 0, 0};
            const int outStride[4] = {dstStride, 0, 0, 0};
            sws_scale(context, in, inStride, 0, g.srcHeight, out, outStride);
        }));
    }
}

int SwsFlags(Scaling scaling)
{
    switch (scaling) {
    case SCALING_BOX: return SWS_AREA;
    case SCALING_POINT: return SWS_POINT;
    case SCALING_BILINEAR: return SWS_BILINEAR;
    default: return SWS_FAST_BILINEAR;
    }
}

void AddSwscale(Operation& op, Formats formats, Scaling scaling, Geometry g, const u8* src, u8* dst)
{
    AddSws(op, "swscale", formats, g, SwsFlags(scaling), src, dst);
    if (scaling == SCALING_BILINEAR)
        AddSws(op, "swscale-fastbilin", formats, g, SWS_FAST_BILINEAR, src, dst);
}

// ---- libyuv

libyuv::FilterMode LibyuvFilter(Scaling scaling)
{
    switch (scaling) {
    case SCALING_BOX: return libyuv::kFilterBox;
    case SCALING_BILINEAR: return libyuv::kFilterBilinear;
    default: return libyuv::kFilterNone;
    }
}

struct I422Planes {
    I422Planes(Buffers& buffers, int width, int height)
        : width(width), height(height), chromaWidth((width + 1) / 2)
    {
        y = buffers.Make(static_cast<size_t>(width) * height, 0);
        u = buffers.Make(static_cast<size_t>(chromaWidth) * height, 0);
        v = buffers.Make(static_cast<size_t>(chromaWidth) * height, 0);
    }
    int width, height, chromaWidth;
    u8 *y, *u, *v;
};

// A YUY2 source split into planes, scaled as planes and joined into the destination.
std::function<void()> LibyuvFromYuy2(Buffers& buffers, PixelFormat dstFormat, Scaling scaling, Geometry g,
                                     const u8* src, u8* dst)
{
    const I422Planes in(buffers, g.srcWidth, g.srcHeight);
    const I422Planes out(buffers, g.dstWidth, g.dstHeight);
    const libyuv::FilterMode filter = LibyuvFilter(scaling);
    const int dstStride = g.dstWidth * BytesPerPixel(dstFormat);
    return [=] {
        libyuv::YUY2ToI422(src, 2 * g.srcWidth, in.y, in.width, in.u, in.chromaWidth, in.v, in.chromaWidth,
                           in.width, in.height);
        libyuv::I422Scale(in.y, in.width, in.u, in.chromaWidth, in.v, in.chromaWidth, in.width, in.height, out.y,
                          out.width, out.u, out.chromaWidth, out.v, out.chromaWidth, out.width, out.height, filter);
        if (dstFormat == PF_YUY2)
            libyuv::I422ToYUY2(out.y, out.width, out.u, out.chromaWidth, out.v, out.chromaWidth, dst, dstStride,
                               out.width, out.height);
        else
            libyuv::I422ToARGB(out.y, out.width, out.u, out.chromaWidth, out.v, out.chromaWidth, dst, dstStride,
                               out.width, out.height);
    };
}

// ARGBScale's box at 1/8 averages only a 2x2 sample of each block: 1/8 is 1/2 then 1/4.
std::function<void()> LibyuvArgbScale(Buffers& buffers, Scaling scaling, Geometry g, const u8* in, u8* out)
{
    const libyuv::FilterMode filter = LibyuvFilter(scaling);
    if (scaling == SCALING_BOX && g.dstWidth * 8 == g.srcWidth) {
        const int midWidth = g.srcWidth / 2, midHeight = g.srcHeight / 2;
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

// An RGB24 source widened to ARGB, scaled as ARGB and narrowed to the destination.
std::function<void()> LibyuvFromRgb24(Buffers& buffers, PixelFormat dstFormat, Scaling scaling, Geometry g,
                                      const u8* src, u8* dst)
{
    u8* wide = buffers.Make(static_cast<size_t>(g.srcWidth) * g.srcHeight * 4, 0);
    u8* scaled = dstFormat == PF_RGB32 ? dst : buffers.Make(static_cast<size_t>(g.dstWidth) * g.dstHeight * 4, 0);
    const std::function<void()> scale = LibyuvArgbScale(buffers, scaling, g, wide, scaled);
    return [=] {
        libyuv::RGB24ToARGB(src, 3 * g.srcWidth, wide, 4 * g.srcWidth, g.srcWidth, g.srcHeight);
        scale();
        if (dstFormat == PF_RGB24)
            libyuv::ARGBToRGB24(scaled, 4 * g.dstWidth, dst, 3 * g.dstWidth, g.dstWidth, g.dstHeight);
        else if (dstFormat == PF_RGB565)
            libyuv::ARGBToRGB565(scaled, 4 * g.dstWidth, dst, 2 * g.dstWidth, g.dstWidth, g.dstHeight);
    };
}

std::function<void()> LibyuvCall(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src,
                                 u8* dst)
{
    if (scaling == SCALING_COPY && formats.src == formats.dst) {
        const int rowBytes = g.srcWidth * BytesPerPixel(formats.src);
        return [=] { libyuv::CopyPlane(src, rowBytes, dst, rowBytes, rowBytes, g.srcHeight); };
    }
    if (scaling == SCALING_COPY && formats.src == PF_YUY2 && formats.dst == PF_RGB32)
        return [=] { libyuv::YUY2ToARGB(src, 2 * g.srcWidth, dst, 4 * g.dstWidth, g.dstWidth, g.dstHeight); };
    if (formats.src == PF_YUY2)
        return LibyuvFromYuy2(buffers, formats.dst, scaling, g, src, dst);
    return LibyuvFromRgb24(buffers, formats.dst, scaling, g, src, dst);
}

void AddLibyuv(Operation& op, const std::string& who, std::function<void()> call)
{
    for (bool capped : {true, false}) {
        op.cases.push_back(MakeCase(who, capped ? CASE_PEER_CAPPED : CASE_PEER_FULL, [=] {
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

// make(capped) gives the call; the unlimited OpenCV case of a limited run is timed in the worker.
void AddOpenCvCase(Operation& op, const std::string& who,
                   const std::function<std::function<void()>(bool capped)>& make)
{
    op.cases.push_back(MakeCase(who, CASE_PEER_CAPPED, make(true)));
    TimedCase full = MakeCase(who, CASE_PEER_FULL, make(false));
    full.inFullWorker = true;
    op.cases.push_back(std::move(full));
}

// YUY2 sources are converted first, RGB destinations other than RGB24 converted last.
bool OpenCvCall(Buffers& buffers, Formats formats, Scaling scaling, Geometry g, const u8* src, u8* dst,
                std::function<void()>& call)
{
    if (formats.dst == PF_YUY2 || (formats.src == PF_RGB24 && scaling == SCALING_COPY))
        return false;
    const int interpolation = OpenCvInterpolation(scaling);
    const cv::Mat in(g.srcHeight, g.srcWidth, CvType(formats.src), const_cast<u8*>(src));
    const cv::Mat out(g.dstHeight, g.dstWidth, CvType(formats.dst), dst);
    if (formats.src == PF_YUY2) {
        const cv::Mat wide(g.srcHeight, g.srcWidth, CV_8UC4, buffers.Make(static_cast<size_t>(g.srcWidth) * g.srcHeight * 4, 0));
        call = [=] {
            cv::Mat target = scaling == SCALING_COPY ? out : wide;
            cv::cvtColor(in, target, cv::COLOR_YUV2BGRA_YUY2);
            if (scaling != SCALING_COPY) {
                cv::Mat o = out;
                cv::resize(wide, o, o.size(), 0, 0, interpolation);
            }
        };
        return true;
    }
    const cv::Mat scaled = formats.dst == PF_RGB24
        ? out
        : cv::Mat(g.dstHeight, g.dstWidth, CV_8UC3, buffers.Make(static_cast<size_t>(g.dstWidth) * g.dstHeight * 3, 0));
    const int narrowing = formats.dst == PF_RGB32 ? cv::COLOR_BGR2BGRA : cv::COLOR_BGR2BGR565;
    call = [=] {
        cv::Mat s = scaled;
        cv::resize(in, s, s.size(), 0, 0, interpolation);
        if (formats.dst != PF_RGB24) {
            cv::Mat o = out;
            cv::cvtColor(scaled, o, narrowing);
        }
    };
    return true;
}

// memcpy of the operation's copy bytes: the limit of the memory traffic.
void AddCopyLimit(Operation& op, Buffers& buffers)
{
    const size_t bytes = static_cast<size_t>(op.copyBytes);
    const u8* from = buffers.Make(bytes, 9);
    u8* to = buffers.Make(bytes, 0);
    op.cases.push_back(MakeCase("memcpy", CASE_LIMIT, [=] { std::memcpy(to, from, bytes); }));
}

// ---- the scaling operations

struct ScaleOp {
    ScaleFilter filter;
    Formats formats;
    ScaleMode mode;
    Scaling scaling;
    int divisor; // 0: four thirds of the source
    const char* name;
};

const ScaleOp kScaleOps[] = {
    {FILTER_AVERAGE, {PF_YUY2, PF_YUY2}, SCALE_1X1, SCALING_COPY, 1, "1:1"},
    {FILTER_AVERAGE, {PF_YUY2, PF_YUY2}, SCALE_HALF, SCALING_BOX, 2, "box/2"},
    {FILTER_AVERAGE, {PF_YUY2, PF_YUY2}, SCALE_QUARTER, SCALING_BOX, 4, "box/4"},
    {FILTER_AVERAGE, {PF_YUY2, PF_YUY2}, SCALE_EIGHTH, SCALING_BOX, 8, "box/8"},
    {FILTER_DROP, {PF_YUY2, PF_YUY2}, SCALE_HALF, SCALING_POINT, 2, "point/2"},
    {FILTER_AVERAGE, {PF_YUY2, PF_YUY2}, SCALE_ANY, SCALING_BILINEAR, 0, "bilinear x4/3"},
    {FILTER_AVERAGE, {PF_YUY2, PF_RGB32}, SCALE_1X1, SCALING_COPY, 1, "1:1"},
    {FILTER_AVERAGE, {PF_YUY2, PF_RGB32}, SCALE_HALF, SCALING_BOX, 2, "box/2"},
    {FILTER_AVERAGE, {PF_YUY2, PF_RGB32}, SCALE_QUARTER, SCALING_BOX, 4, "box/4"},
    {FILTER_AVERAGE, {PF_YUY2, PF_RGB32}, SCALE_EIGHTH, SCALING_BOX, 8, "box/8"},
    {FILTER_DROP, {PF_YUY2, PF_RGB32}, SCALE_HALF, SCALING_POINT, 2, "point/2"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB24}, SCALE_1X1, SCALING_COPY, 1, "1:1"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB24}, SCALE_HALF, SCALING_BOX, 2, "box/2"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB24}, SCALE_QUARTER, SCALING_BOX, 4, "box/4"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB24}, SCALE_EIGHTH, SCALING_BOX, 8, "box/8"},
    {FILTER_DROP, {PF_RGB24, PF_RGB24}, SCALE_HALF, SCALING_POINT, 2, "point/2"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB24}, SCALE_ANY, SCALING_BILINEAR, 0, "bilinear x4/3"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB32}, SCALE_ANY, SCALING_BILINEAR, 0, "bilinear x4/3"},
    {FILTER_AVERAGE, {PF_RGB24, PF_RGB565}, SCALE_ANY, SCALING_BILINEAR, 0, "bilinear x4/3"},
};

Geometry GeometryOf(const ScaleOp& spec, int width, int height)
{
    if (spec.divisor == 0)
        return {width, height, width * 4 / 3, height * 4 / 3};
    return {width, height, width / spec.divisor, height / spec.divisor};
}

Operation NewOperation(const std::string& name, int width, int height, double pixels, double copyBytes)
{
    Operation op;
    op.name = name;
    op.width = width;
    op.height = height;
    op.pixels = pixels;
    op.copyBytes = copyBytes;
    op.topTier = TopTier();
    op.tierNames.assign(std::begin(kTierNames), std::end(kTierNames));
    return op;
}

void AddScaleOperation(std::vector<Operation>& out, const ScaleOp& spec, int width, int height, Buffers& buffers)
{
    const Geometry g = GeometryOf(spec, width, height);
    const size_t srcBytes = static_cast<size_t>(g.srcWidth) * g.srcHeight * BytesPerPixel(spec.formats.src);
    const size_t dstBytes = static_cast<size_t>(g.dstWidth) * g.dstHeight * BytesPerPixel(spec.formats.dst);
    const std::string name = std::string(FormatName(spec.formats.src)) + ">" + FormatName(spec.formats.dst) + " "
        + spec.name;
    Operation op = NewOperation(name, width, height,
                                std::max(double(g.srcWidth) * g.srcHeight, double(g.dstWidth) * g.dstHeight),
                                (srcBytes + dstBytes) / 2.0);
    const u8* src = buffers.Make(srcBytes, 7);
    u8* dst = buffers.Make(dstBytes, 0);
    if (!AddOurKernels(op, spec.filter, spec.formats, spec.mode, g, src, dst))
        return;
    AddLibyuv(op, "libyuv", LibyuvCall(buffers, spec.formats, spec.scaling, g, src, dst));
    AddSwscale(op, spec.formats, spec.scaling, g, src, dst);
    std::function<void()> openCv;
    if (OpenCvCall(buffers, spec.formats, spec.scaling, g, src, dst, openCv))
        AddOpenCvCase(op, "opencv", [=](bool) { return openCv; });
    AddCopyLimit(op, buffers);
    out.push_back(std::move(op));
}

// ---- the filter

// Runs with the chosen primitive variant and puts back the processor's.
struct VariantScope {
    explicit VariantScope(int variant) : saved(g_imgVariant.load()) { g_imgVariant.store(variant); }
    ~VariantScope() { g_imgVariant.store(saved); }
    int32_t saved;
};

int FilterVariant()
{
    ImgInitDispatch();
    return g_imgVariant.load();
}

Operation NewFilterOperation(const std::string& name, int width, int height, int bytesPerPixel)
{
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
            VariantScope scope(variant);
            run();
        });
        c.tierMask = 1u << variant;
        op.cases.push_back(std::move(c));
    }
}

void AddMedianPlane(std::vector<Operation>& out, int width, int height, Buffers& buffers)
{
    Operation op = NewFilterOperation("3x3 median, gray plane", width, height, 1);
    int borderedStep = 0, outStep = 0;
    u8* bordered = ImgPlaneAlloc8u(width + 2, height + 2, &borderedStep);
    u8* planeOut = ImgPlaneAlloc8u(width, height, &outStep);
    std::memcpy(bordered, buffers.Make(static_cast<size_t>(borderedStep) * (height + 2), 3),
                static_cast<size_t>(borderedStep) * (height + 2));
    AddVariantCases(op, [=] {
        ImgMedianFilter8u(bordered + borderedStep + 1, borderedStep, planeOut, outStep, width, height, 3, 3, 1, 1);
    });
    const cv::Mat in(height, width, CV_8UC1, buffers.Make(static_cast<size_t>(width) * height, 3));
    const cv::Mat result(height, width, CV_8UC1, buffers.Make(static_cast<size_t>(width) * height, 0));
    AddCopyLimit(op, buffers);
    AddOpenCvCase(op, "opencv", [=](bool) {
        return [=] {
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
    const I422Planes in(buffers, width, height);
    const I422Planes out(buffers, width, height);
    return [=] {
        libyuv::YUY2ToI422(src, 2 * width, in.y, in.width, in.u, in.chromaWidth, in.v, in.chromaWidth, width,
                           height);
        const u8* const inPlanes[3] = {in.y, in.u, in.v};
        u8* const outPlanes[3] = {out.y, out.u, out.v};
        for (int p = 0; p < 3; ++p) {
            const int w = p == 0 ? width : in.chromaWidth;
            const cv::Mat a(height, w, CV_8UC1, const_cast<u8*>(inPlanes[p]));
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
    thread_local cv::Mat mean, square, variance, gain, centre, limit;
    for (int y = 0; y < in.rows; y += 16) {
        const cv::Range rows(y, std::min(in.rows, y + 16));
        const cv::Mat strip = in.rowRange(rows);
        cv::boxFilter(strip, mean, CV_32F, cv::Size(3, 3));
        cv::sqrBoxFilter(strip, square, CV_32F, cv::Size(3, 3));
        cv::multiply(mean, mean, variance);
        cv::subtract(square, variance, variance);
        cv::max(variance, noise, limit);
        cv::subtract(variance, noise, gain);
        cv::max(gain, 0.0f, gain);
        cv::divide(gain, limit, gain);
        strip.convertTo(centre, CV_32F);
        cv::subtract(centre, mean, centre);
        cv::multiply(centre, gain, centre);
        cv::add(centre, mean, centre);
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
    auto filter = std::make_shared<CQZ_Filter>(width, height);
    AddVariantCases(op, [=] { filter->Filter(mode, src, 2 * width, dst, 2 * width); });
    const std::function<void()> call = SplitFilterJoin(buffers, width, height, src, dst, peer);
    AddCopyLimit(op, buffers);
    AddOpenCvCase(op, "libyuv+opencv", [=](bool capped) {
        return [=] {
            libyuv::MaskCpuFlags(capped ? kLibyuvSsse3 : -1);
            call();
        };
    });
    out.push_back(std::move(op));
}

} // namespace

unsigned char* Buffers::Make(size_t bytes, unsigned seed)
{
    auto data = std::make_shared<std::vector<unsigned char>>(bytes);
    uint32_t state = 12345 + seed;
    for (unsigned char& b : *data) {
        state = state * 1664525u + 1013904223u;
        b = seed ? static_cast<unsigned char>(state >> 24) : 0;
    }
    held.push_back(data);
    return data->data();
}

void AddOperations(std::vector<Operation>& out, int width, int height, Buffers& buffers)
{
    cv::setNumThreads(0);
    av_log_set_level(AV_LOG_ERROR);
    for (const ScaleOp& spec : kScaleOps)
        AddScaleOperation(out, spec, width, height, buffers);
    AddMedianPlane(out, width, height, buffers);
    const PlaneFilter median = {[](const cv::Mat& in, cv::Mat& o) { cv::medianBlur(in, o, 3); }};
    AddFrameFilter(out, "median denoise, YUY2 frame", DENOISE_MEDIAN, median, width, height, buffers);
    AddFrameFilter(out, "adaptive filter, YUY2 frame", DENOISE_WIENER, PlaneFilter{WienerPlane}, width, height,
                   buffers);
}
