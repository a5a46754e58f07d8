// The bilinear SCALE_ANY kernels against the arithmetic of their tables, with guarded
// destinations, exact-size sources, flips and padded pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/AnyRatioKernels.h"
#include "engine/Resampler.h"
#include "kernels/rgb/Rgb24ToRgb24.h"
#include "kernels/rgb/Rgb24ToRgb32.h"
#include "kernels/rgb/Rgb24ToRgb565.h"
#include "support/CpuOverride.h"
#include "support/KernelHarness.h"

namespace {

// Source width and height, then destination width and height. Odd sizes and one-pixel sources or
// destinations reach the edge clamps of the models: in a 1 x 1 source the right and lower
// neighbours are the pixel itself.
const Geometry kGeometries[] = {
    {4, 3, 8, 7},    {8, 8, 3, 3},   {5, 4, 5, 7},    {3, 2, 8, 5},  {1, 1, 3, 2},   {7, 1, 4, 3},
    {17, 9, 6, 4},   {33, 5, 40, 3}, {40, 7, 17, 11}, {2, 6, 1, 1},  {9, 13, 31, 2}, {64, 3, 23, 5},
};

// Rows wider than the blend window of the kernels, enlarged, reduced and reduced far.
const Geometry kWideGeometries[] = {{720, 3, 640, 2}, {700, 2, 1900, 3}, {1025, 2, 1031, 2}, {3000, 2, 5, 3}};

// A kernel that stepped by row bytes where it should use the pitch would pass the packed entry and
// fail the padded ones.
const std::vector<Placement> kLayouts = {
    kPacked,
    {"padded 5 and 3", 0, {PITCH_PADDED, 5}, 0, {PITCH_PADDED, 3}},
    {"padded 16 and 7", 0, {PITCH_PADDED, 16}, 0, {PITCH_PADDED, 7}},
};

// Bilinear sample of the index tables, neighbours taken inside the row only.
int Blend(const BYTE* r0, const BYTE* r1, int s, int s1, int h, int v)
{
    // Horizontal and vertical weights each sum to 256, so the products sum to 65536 and the shift
    // by 16 truncates back to a byte. Samples 0 and 100 at h = 128, v = 0 give 12800 * 256 >> 16 =
    // 50. The largest sum, 255 * 65536, fits an int.
    return ((r0[s] * (256 - h) + r0[s1] * h) * (256 - v) + (r1[s] * (256 - h) + r1[s1] * h) * v) >> 16;
}

// The two source rows behind one destination row; weight is the lower row's share in 256ths.
struct Rows {
    const BYTE* upper;
    const BYTE* lower;
    int weight;
};

// Row k in reading order. A flipped run counts from the last row, so in a source of five rows k =
// 0 is row 4.
const BYTE* SourceRow(const AnyRatioArgs& args, int k)
{
    const int last = args.engine.m_srcHeight - 1;
    return args.src + static_cast<ptrdiff_t>(args.srcPitch) * (args.flip ? last - k : k);
}

Rows IndexRows(const AnyRatioArgs& args, int j)
{
    const int last = args.engine.m_srcHeight - 1;
    const int r = args.engine.m_rowIndex[j];
    // The clamp works on the unflipped index and SourceRow mirrors afterwards, so the lower
    // neighbour stays inside the frame in both directions. On the last row both pointers are equal
    // and the weight has no effect.
    return Rows{SourceRow(args, r), SourceRow(args, r < last ? r + 1 : r), args.engine.m_rowFrac[j]};
}

// Takes no account of flip: the models mirror only their source rows and fill the destination from
// the top.
BYTE* DestinationRow(const AnyRatioArgs& args, int j)
{
    return args.dst + static_cast<ptrdiff_t>(args.dstPitch) * j;
}

// B, G and R of every destination pixel blended from the RGB24 source, then packed.
void ModelBilinearRgb24(const AnyRatioCase& kernelCase, const AnyRatioArgs& args)
{
    const CQZ_Scale& engine = args.engine;
    const PixelPacker& packer = *kernelCase.packer;
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const Rows rows = IndexRows(args, j);
        for (int k = 0; k < engine.m_dstWidth; ++k) {
            const int c = engine.m_colIndex[k];
            // The last column blends with itself instead of reading the pixel after the row.
            const int next = c + 1 < engine.m_srcWidth ? c + 1 : c;
            const int h = engine.m_colFrac[k];
            int bgr[3];
            for (int ch = 0; ch < 3; ++ch)
                bgr[ch] = Blend(rows.upper, rows.lower, 3 * c + ch, 3 * next + ch, h, rows.weight);
            // The blend is done on full 8-bit channels and packed last, so RGB565 loses its low
            // bits once, after the interpolation.
            packer.store(DestinationRow(args, j) + packer.bytesPerPixel * k, bgr[0], bgr[1], bgr[2]);
        }
    }
}

// Chroma of the pair that holds pixel c; the half pair ending a row of odd width borrows
// the V before it, and a one-pixel row its U.
int ChromaOffset(int c, int channel, int rowBytes)
{
    // Two pixels share four bytes, so clearing the low bit of c finds their pair. In a row of 5
    // pixels (10 bytes), c = 4 puts V at 11, past the end, and it moves back to 7. In a row of 1
    // pixel, V goes from 3 to -1 and ends at byte 1, the U.
    int s = 2 * (c & ~1) + channel;
    if (s >= rowBytes)
        s -= 4;
    return s >= 0 ? s : 1;
}

// Luma is blended for every destination pixel, chroma once per destination pair, from the source
// column and fraction of the pair's even pixel. Luma neighbours lie 2 bytes apart and chroma
// neighbours 4, each clamped to the row.
void ModelBilinearYuy2(const AnyRatioCase&, const AnyRatioArgs& args)
{
    const CQZ_Scale& engine = args.engine;
    const int rowBytes = 2 * engine.m_srcWidth;
    const int dstWidth = engine.m_dstWidth;
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const Rows rows = IndexRows(args, j);
        BYTE* row = DestinationRow(args, j);
        for (int k = 0; k < dstWidth; ++k) {
            const int c = engine.m_colIndex[k];
            const int h = engine.m_colFrac[k];
            const int s = 2 * c;
            const int s1 = s + 2 < rowBytes ? s + 2 : s;
            row[2 * k] = static_cast<BYTE>(Blend(rows.upper, rows.lower, s, s1, h, rows.weight));
            // Odd pixels own no chroma: their pair's U and V were written with the even pixel
            // before them.
            if (k % 2)
                continue;
            for (int channel : {1, 3}) {
                // An odd destination width ends in half a pair, which has a U but no room for a V:
                // with 5 pixels, k = 4 writes byte 9 and skips byte 11.
                if (2 * k + channel >= 2 * dstWidth)
                    continue;
                const int cs = ChromaOffset(c, channel, rowBytes);
                const int cs1 = cs + 4 < rowBytes ? cs + 4 : cs;
                row[2 * k + channel] = static_cast<BYTE>(Blend(rows.upper, rows.lower, cs, cs1, h, rows.weight));
            }
        }
    }
}

// The two passes of the MMX kernel: rows blended with rounding into 16-bit luma and byte
// chroma, then each pair from the pair table, rounding again.
void ModelTwoPassYuy2(const AnyRatioCase&, const AnyRatioArgs& args)
{
    const CQZ_Scale& engine = args.engine;
    const int srcWidth = engine.m_srcWidth;
    const int last = engine.m_srcHeight - 1;
    // Only whole pairs are produced, so an odd destination width leaves its last pixel unwritten
    // and a width of 1 writes nothing.
    const int pairs = engine.m_dstWidth / 2;
    const int lastPair = (srcWidth - 1) / 2;
    const ResamplePair* table = reinterpret_cast<const ResamplePair*>(engine.m_pairTable);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const int r = engine.m_simdRowIndex[j];
        // The last destination row takes its source row unblended whatever weight the table holds.
        // Elsewhere only the last source row lacks a lower neighbour.
        const int r1 = (j == engine.m_dstHeight - 1 || r == last) ? r : r + 1;
        const int w = engine.m_simdRowFrac[j];
        const BYTE* a = SourceRow(args, r);
        const BYTE* b = SourceRow(args, r1);
        // The spare luma entry lets index + 1 be read when the index is the last column. Chroma
        // gets one entry per pair, a half pair included: 5 pixels need 3.
        std::vector<int> luma(srcWidth + 1, 0), u(lastPair + 1), v(lastPair + 1);
        for (int i = 0; i < 2 * srcWidth; ++i) {
            // Adding 128 rounds to nearest: 100 and 101 at weight 128 give 25856 >> 8 = 101, where
            // truncation would give 100. The scalar model truncates, so the two models are not
            // interchangeable.
            const int value = (a[i] * (256 - w) + b[i] * w + 128) >> 8;
            if (i % 2 == 0)
                luma[i / 2] = value;
            else if (i % 4 == 1)
                u[i / 4] = value;
            else
                v[i / 4] = value;
        }
        // A row of odd width ends on a U, so the loop above never sets the last V. It is copied
        // from the pair before, or from U when the row has a single pixel.
        if (srcWidth % 2)
            v[lastPair] = srcWidth >= 3 ? v[lastPair - 1] : u[lastPair];
        // One int holds both weights: the first sample's in the low 16 bits, the second's in the
        // high 16.
        auto blend = [](int x, int y, int weights) {
            return (x * (weights & 0xffff) + y * (weights >> 16) + 128) >> 8;
        };
        BYTE* row = DestinationRow(args, j);
        for (int p = 0; p < pairs; ++p) {
            const ResamplePair& e = table[p];
            // U and V both take their position from the even pixel's luma index, halved to a pair
            // number; oddIndex plays no part in the chroma.
            const int c = e.evenIndex / 2;
            const int c1 = c < lastPair ? c + 1 : lastPair;
            row[4 * p] = static_cast<BYTE>(blend(luma[e.evenIndex], luma[e.evenIndex + 1], e.evenLuma));
            row[4 * p + 1] = static_cast<BYTE>(blend(u[c], u[c1], e.uWeights));
            row[4 * p + 2] = static_cast<BYTE>(blend(luma[e.oddIndex], luma[e.oddIndex + 1], e.oddLuma));
            row[4 * p + 3] = static_cast<BYTE>(blend(v[c], v[c1], e.vWeights));
        }
    }
}

// Kernels with the same destination format share a packer and a model, so the SSE2 and SSSE3
// versions must meet the same formula as the scalar one. The MMX and SSSE3 YUY2 kernels have their
// own model because they read the pair table and round twice.
const AnyRatioCaseTable kCases("Bilinear", {
    {"Rgb24ToRgb24_Any", &Rgb24ToRgb24_Any, 3, &kPackRgb24, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb32_Any", &Rgb24ToRgb32_Any, 3, &kPackRgb32, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb565_Any", &Rgb24ToRgb565_Any, 3, &kPackRgb565, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb24_Any_SSE2", &Rgb24ToRgb24_Any_SSE2, 3, &kPackRgb24, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb32_Any_SSE2", &Rgb24ToRgb32_Any_SSE2, 3, &kPackRgb32, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb565_Any_SSE2", &Rgb24ToRgb565_Any_SSE2, 3, &kPackRgb565, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb24_Any_SSSE3", &Rgb24ToRgb24_Any_SSSE3, 3, &kPackRgb24, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb32_Any_SSSE3", &Rgb24ToRgb32_Any_SSSE3, 3, &kPackRgb32, false, &ModelBilinearRgb24},
    {"Rgb24ToRgb565_Any_SSSE3", &Rgb24ToRgb565_Any_SSSE3, 3, &kPackRgb565, false, &ModelBilinearRgb24},
    {"Yuy2ToYuy2_Any", &Yuy2ToYuy2_Any, 2, nullptr, false, &ModelBilinearYuy2},
    {"Yuy2ToYuy2_Any_MMX", &Yuy2ToYuy2_Any_MMX, 2, nullptr, true, &ModelTwoPassYuy2},
    {"Yuy2ToYuy2_Any_SSSE3", &Yuy2ToYuy2_Any_SSSE3, 2, nullptr, true, &ModelTwoPassYuy2},
});

const AnyRatioCase& CaseOf(ScaleKernelFn kernel)
{
    for (const AnyRatioCase& kernelCase : kCases.Cases()) {
        if (kernelCase.kernel == kernel)
            return kernelCase;
    }
    // Throwing makes a kernel that was left out of kCases fail its test instead of being checked
    // against another kernel's model.
    throw std::invalid_argument("kernel without a case");
}

// Three destination formats for each of the scalar, SSE2 and SSSE3 versions. Each entry needs a
// row in kCases, since the tests look it up through CaseOf.
const ScaleKernelFn kRgb24Kernels[] = {Rgb24ToRgb24_Any,       Rgb24ToRgb32_Any,       Rgb24ToRgb565_Any,
                                       Rgb24ToRgb24_Any_SSE2,  Rgb24ToRgb32_Any_SSE2,  Rgb24ToRgb565_Any_SSE2,
                                       Rgb24ToRgb24_Any_SSSE3, Rgb24ToRgb32_Any_SSSE3, Rgb24ToRgb565_Any_SSSE3};

std::vector<Geometry> AllGeometries()
{
    std::vector<Geometry> geometries(std::begin(kGeometries), std::end(kGeometries));
    geometries.insert(geometries.end(), std::begin(kWideGeometries), std::end(kWideGeometries));
    return geometries;
}

// And x4/3, rows wider than the SSSE3 nearest-neighbour plan, far reductions and repeated rows.
std::vector<Geometry> SimdGeometries()
{
    std::vector<Geometry> geometries = AllGeometries();
    // 720 to 960 and 1920 to 2560 are the 4/3 enlargements; 900 to 220 steps about four source
    // pixels at a time; 4 to 9 rows makes neighbouring destination rows share source rows.
    geometries.insert(geometries.end(),
                      {{720, 5, 960, 7}, {1920, 3, 2560, 4}, {1200, 2, 4200, 3}, {900, 3, 220, 2}, {30, 4, 100, 9}});
    return geometries;
}

TEST(AnyRatioRgb24, EveryDestinationFormatMatchesTheBilinearFormula)
{
    // Nine kernels, 16 geometries, 3 layouts and 2 directions make 864 runs, so the kernel name is
    // added to tell failures apart.
    for (ScaleKernelFn kernel : kRgb24Kernels)
        for (const Geometry& g : AllGeometries())
            for (const Placement& layout : kLayouts)
                for (bool flip : {false, true})
                    EXPECT_EQ(CheckAnyRatio(CaseOf(kernel), g, flip, layout), "") << KernelName(kernel);
}

// The destination of one kernel over noise, every row through its pitch; SIMD tables as
// on an SSSE3 processor for the YUY2 kernels.
std::vector<BYTE> RunAnyRatioKernel(ScaleKernelFn kernel, const Geometry& g, bool flip, const Placement& layout,
                                    int srcBytesPerPixel, int dstBytesPerPixel)
{
    // Two source bytes per pixel means YUY2 here, whose MMX and SSSE3 kernels read the pair table.
    // The RGB24 kernels, nearest-neighbour ones included, use the plain index tables.
    const bool simdTables = srcBytesPerPixel == 2;
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_SSSE3);
    {
        // The override has to be active while the tables are built and ends with this block; the
        // kernel is then called directly, with no choice by processor. Both kernels of a
        // comparison thus work from tables built the same way.
        ScopedCpuidOverride cpu(kTierProcessors[CPU_TIER_SSSE3].leaf);
        EXPECT_TRUE(simdTables ? engine->PrepareResampleTablesSimd(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight)
                               : engine->PrepareResampleTables(g.srcWidth, g.srcHeight, g.dstWidth, g.dstHeight));
    }
    const int srcRowBytes = srcBytesPerPixel * g.srcWidth, dstRowBytes = dstBytesPerPixel * g.dstWidth;
    const int srcPitch = PitchFor(layout.srcPitch, srcRowBytes);
    const int dstPitch = PitchFor(layout.dstPitch, dstRowBytes);
    SourceFrame src(srcRowBytes, g.srcHeight, std::max(srcPitch, 0), layout.srcMisalign);
    // The seed depends on the geometry alone, so separate calls for the scalar and the SIMD kernel
    // see identical source bytes. Without that, comparing their results would mean nothing.
    src.FillNoise(g.srcWidth * 31 + g.dstHeight);
    GuardedFrame dst(dstRowBytes, g.dstHeight, std::max(dstPitch, 0), layout.dstMisalign);
    // A flip is requested by negating the destination height; the source pointer and pitch stay as
    // they are.
    kernel(*engine, src.Data(), srcPitch, dst.Data(), 0, flip ? -g.dstHeight : g.dstHeight, dstPitch);
    // Checked here rather than by the callers, so a write outside the rows is reported for
    // whichever of the two compared kernels made it.
    EXPECT_TRUE(dst.GuardsIntact());
    return dst.Pixels();
}

// The SSE2 and SSSE3 kernels stand in for the scalar (for YUY2, the MMX) ones on their
// processors: the same bytes, on rows wider than one strip of the SSSE3 kernels too.
TEST(AnyRatioRgb24, SimdKernelsWriteTheScalarKernelsBytes)
{
    // The source byte count also selects the tables in RunAnyRatioKernel: 3 takes the index
    // tables, 2 the SIMD ones. Both kernels of an entry must therefore read the same kind of
    // table.
    const struct {
        ScaleKernelFn scalar, simd;
        int srcBytesPerPixel, dstBytesPerPixel;
    } pairs[] = {{Rgb24ToRgb24_Any, Rgb24ToRgb24_Any_SSE2, 3, 3},     {Rgb24ToRgb32_Any, Rgb24ToRgb32_Any_SSE2, 3, 4},
                 {Rgb24ToRgb565_Any, Rgb24ToRgb565_Any_SSE2, 3, 2},   {Rgb24ToRgb24_Any, Rgb24ToRgb24_Any_SSSE3, 3, 3},
                 {Rgb24ToRgb32_Any, Rgb24ToRgb32_Any_SSSE3, 3, 4},    {Rgb24ToRgb565_Any, Rgb24ToRgb565_Any_SSSE3, 3, 2},
                 {Yuy2ToYuy2_Any_MMX, Yuy2ToYuy2_Any_SSSE3, 2, 2}};
    for (const auto& pair : pairs)
        for (const Geometry& g : SimdGeometries())
            for (const Placement& layout : kPlacements)
                for (bool flip : {false, true}) {
                    SCOPED_TRACE(testing::Message() << KernelName(pair.simd) << " " << g.srcWidth << "x" << g.srcHeight
                                                    << "->" << g.dstWidth << "x" << g.dstHeight << " " << layout.name
                                                    << (flip ? " flipped" : ""));
                    EXPECT_EQ(FirstDifference(RunAnyRatioKernel(pair.scalar, g, flip, layout, pair.srcBytesPerPixel,
                                                                pair.dstBytesPerPixel),
                                              RunAnyRatioKernel(pair.simd, g, flip, layout, pair.srcBytesPerPixel,
                                                                pair.dstBytesPerPixel)),
                              "");
                }
}

// Every pair of source bytes at every row weight, then every column weight on those blends
// (a weight of 256 included): the SSSE3 YUY2 kernel rounds as the MMX one. Row j of a frame
// blends row 0, all bytes a, with row 1, bytes 0 to 255, at weight j; frame a runs a = 0 to 255.
TEST(AnyRatioYuy2, Ssse3KernelRoundsEverySampleAndWeightAsTheMmxKernel)
{
    // The frame is 512 pixels wide, 256 pairs, and has kWeights + 1 = 257 rows. As the last
    // destination row is not blended, the extra row keeps weight 255, on row 255, in use.
    const int kWeights = 256, kRowPixels = 256, kRowBytes = 2 * kRowPixels, kPairs = 256;
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_SSSE3);
    {
        ScopedCpuidOverride cpu(kTierProcessors[CPU_TIER_SSSE3].leaf);
        // Called to set up tables of the right size; the loops below overwrite the entries that
        // matter, so the kernels run on chosen weights instead of those of a real scale.
        ASSERT_TRUE(engine->PrepareResampleTablesSimd(kRowPixels, 2, 2 * kPairs, kWeights + 1));
    }
    for (int j = 0; j <= kWeights; ++j) {
        engine->m_simdRowIndex[j] = 0;
        // Rows 0 to 255 get their own number as weight; row 256 wraps to 0.
        engine->m_simdRowFrac[j] = j % kWeights;
    }
    // Builds the packed weight pair the kernels read: f = 0 gives 256 for the first sample and 0
    // for the second, f = 255 gives 1 and 255.
    const auto packed = [](int f) { return (256 - f) | f << 16; };
    ResamplePair* table = reinterpret_cast<ResamplePair*>(engine->m_pairTable);
    for (int p = 0; p < kPairs; ++p) {
        // The kernels also read index + 1, so the indices wrap at 254 and the highest sample
        // touched is 254, inside the 256-pixel row.
        table[p].evenIndex = table[p].oddIndex = p % (kRowPixels - 2);
        table[p].evenLuma = packed(p);
        table[p].oddLuma = packed(255 - p);
        // 5 and 11 are odd, so multiplied by p and cut to 8 bits they still pass through all 256
        // weights, in an order different from the luma's.
        table[p].uWeights = packed(5 * p & 255);
        table[p].vWeights = packed(11 * p & 255);
    }
    SourceFrame src(kRowBytes, 2);
    // 512 bytes hold the values 0 to 255 twice; the cast wraps them.
    for (int b = 0; b < kRowBytes; ++b)
        src.Row(1)[b] = static_cast<BYTE>(b);
    for (int a = 0; a < 256; ++a) {
        std::fill(src.Row(0), src.Row(0) + kRowBytes, static_cast<BYTE>(a));
        GuardedFrame mmx(4 * kPairs, kWeights + 1), ssse3(4 * kPairs, kWeights + 1);
        Yuy2ToYuy2_Any_MMX(*engine, src.Data(), src.Pitch(), mmx.Data(), 0, 2, 0);
        Yuy2ToYuy2_Any_SSSE3(*engine, src.Data(), src.Pitch(), ssse3.Data(), 0, 2, 0);
        // An assertion, so the first differing upper value ends the test instead of repeating the
        // failure for up to 256 values.
        ASSERT_EQ(FirstDifference(mmx.Pixels(), ssse3.Pixels()), "") << "upper row " << a;
        ASSERT_TRUE(ssse3.GuardsIntact());
    }
}

// The SSSE3 nearest-neighbour kernels gather runs of four pixels where the columns allow:
// the scalar kernels' bytes, runs that span more than one load included.
TEST(AnyRatioRgb24, Ssse3NearestKernelsWriteTheScalarKernelsBytes)
{
    const struct {
        ScaleKernelFn scalar, ssse3;
        int dstBytesPerPixel;
    } pairs[] = {{Rgb24ToRgb24_Any_Drop, Rgb24ToRgb24_Any_Drop_SSSE3, 3},
                 {Rgb24ToRgb32_Any_Drop, Rgb24ToRgb32_Any_Drop_SSSE3, 4},
                 {Rgb24ToRgb565_Any_Drop, Rgb24ToRgb565_Any_Drop_SSSE3, 2}};
    for (const auto& pair : pairs)
        for (const Geometry& g : SimdGeometries())
            for (const Placement& layout : kPlacements)
                for (bool flip : {false, true}) {
                    SCOPED_TRACE(testing::Message() << KernelName(pair.ssse3) << " " << g.srcWidth << "x"
                                                    << g.srcHeight << "->" << g.dstWidth << "x" << g.dstHeight
                                                    << " " << layout.name << (flip ? " flipped" : ""));
                    // Three source bytes per pixel make the helper build the plain index tables,
                    // which both nearest-neighbour kernels then share.
                    EXPECT_EQ(FirstDifference(RunAnyRatioKernel(pair.scalar, g, flip, layout, 3, pair.dstBytesPerPixel),
                                              RunAnyRatioKernel(pair.ssse3, g, flip, layout, 3, pair.dstBytesPerPixel)),
                              "");
                }
}

// Every pair of column and row weights, 0 to 256, on corner values that make the sums
// largest and smallest and on noise: the kernels blend rows, then columns (or columns, then
// rows), unrounded, and must give the 2-D product sum's bytes. Rows of 8 pixels let the
// SSSE3 kernels gather their samples.
TEST(AnyRatioKernels, EveryWeightPairGivesTheTwoDimensionalSum)
{
    // 257 columns and rows, because a weight of 256, the second sample alone, is tested as well as
    // 0, the first alone.
    const int kWeights = 257;
    const int kRowPixels = 8, kRowBytes = 3 * kRowPixels;
    const BYTE corners[][4] = {{255, 255, 255, 255}, {0, 255, 255, 0}, {255, 0, 0, 255}, {1, 254, 128, 127},
                               {255, 0, 0, 0},       {0, 0, 0, 255},   {37, 201, 90, 3}};
    for (const auto& corner : corners) {
        CQZ_Scale engine;
        ASSERT_TRUE(engine.PrepareResampleTables(kRowPixels, 2, kWeights, kWeights));
        // Every column and row starts from source index 0, and only the fraction changes.
        // Destination pixel (k, j) therefore has column weight k and row weight j, and one frame
        // covers all 257 * 257 pairs.
        for (int i = 0; i < kWeights; ++i) {
            engine.m_colIndex[i] = 0;
            engine.m_colFrac[i] = i;
            engine.m_rowIndex[i] = 0;
            engine.m_rowFrac[i] = i;
        }
        // Each channel's four samples: pixel 0 and the one after it, in both rows, the two
        // pixels' corners swapped from channel to channel.
        SourceFrame src(kRowBytes, 2);
        for (int b = 0; b < kRowBytes; ++b) {
            // Pixel number plus channel number decides which corner is stored. With {1, 254, 128,
            // 127} the upper row starts 1, 254, 1 and then 254, 1, 254, so a kernel that took a
            // neighbouring channel would blend in the wrong direction and be noticed.
            const bool second = (b / 3 + b % 3) % 2;
            src.Row(0)[b] = corner[second ? 1 : 0];
            src.Row(1)[b] = corner[second ? 3 : 2];
        }
        const AnyRatioArgs args = {engine, src.Data(), kRowBytes, nullptr, 0, false};
        // Yuy2ToYuy2_Any reads the same bytes as YUY2: its rows are 16 bytes long and the pitch of
        // 24 steps over the rest.
        for (ScaleKernelFn kernel : {Rgb24ToRgb24_Any, Rgb24ToRgb24_Any_SSE2, Rgb24ToRgb24_Any_SSSE3,
                                     Rgb24ToRgb32_Any_SSSE3, Rgb24ToRgb565_Any_SSSE3, Yuy2ToYuy2_Any}) {
            SCOPED_TRACE(KernelName(kernel));
            const AnyRatioCase& kernelCase = CaseOf(kernel);
            const int rowBytes = DstBytesPerPixel(kernelCase) * kWeights;
            GuardedFrame dst(rowBytes, kWeights), expected(rowBytes, kWeights);
            kernel(engine, src.Data(), kRowBytes, dst.Data(), 0, kWeights, 0);
            // Each kernel gets its own copy, because the expected frame, and with it the row size,
            // changes with the destination format.
            AnyRatioArgs modelArgs = args;
            modelArgs.dst = expected.Data();
            // The model multiplies by this pitch, so it needs the real value; the 0 given to the
            // kernels for packed rows would put all its rows on the first.
            modelArgs.dstPitch = expected.Pitch();
            kernelCase.model(kernelCase, modelArgs);
            EXPECT_EQ(FirstDifference(expected.Pixels(), dst.Pixels()), "");
            EXPECT_TRUE(dst.GuardsIntact());
        }
    }
}

TEST(AnyRatioRgb24, PureRedBecomesRgb565Red)
{
    CQZ_Scale engine;
    ASSERT_TRUE(engine.PrepareResampleTables(4, 3, 7, 5));
    SourceFrame src(12, 3);
    // Bytes run B, G, R. Blending equal pixels leaves 255 unchanged, whatever the weights, and 255
    // >> 3 = 31 moved up 11 bits is 0xF800.
    for (int i = 0; i < 12 * 3; i += 3) {
        src.MutableData()[i] = 0;
        src.MutableData()[i + 1] = 0;
        src.MutableData()[i + 2] = 255;
    }
    GuardedFrame dst(14, 5);
    // Goes through RunKernel rather than a kernel's name, so the choice made from filter, formats
    // and mode is tested too.
    engine.RunKernel(FILTER_AVERAGE, PF_RGB24, PF_RGB565, SCALE_ANY, src.Data(), 0, dst.Data(), 0, 5, 0);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(dst.Pixels()[2 * i] | dst.Pixels()[2 * i + 1] << 8, 0xF800) << i;
}

TEST(AnyRatioRgb24, LastEnlargedPixelOfAPackedRowBlendsTheLastPixelWithItself)
{
    CQZ_Scale engine;
    ASSERT_TRUE(engine.PrepareResampleTables(4, 1, 8, 1));
    SourceFrame src(12, 1);
    src.FillNoise(3);
    GuardedFrame dst(24, 1);
    Rgb24ToRgb24_Any(engine, src.Data(), 0, dst.Data(), 0, 1, 0);
    // Enlarging 4 to 8 puts destination pixel 7 at source position 3.5. Column 4 does not exist,
    // so pixel 3 is blended with itself: destination bytes 21 to 23 must equal source bytes 9 to
    // 11.
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(dst.Pixels()[21 + ch], src.Data()[9 + ch]);
}

TEST(AnyRatioYuy2, ScalarKernelMatchesTheBilinearFormulaAndStaysInsideItsRows)
{
    for (const Geometry& g : AllGeometries())
        for (const Placement& layout : kLayouts)
            for (bool flip : {false, true})
                EXPECT_EQ(CheckAnyRatio(CaseOf(Yuy2ToYuy2_Any), g, flip, layout), "");
}

TEST(AnyRatioYuy2, SimdKernelsMatchTheTwoPassArithmeticInEveryTier)
{
    std::vector<Geometry> geometries(std::begin(kGeometries), std::end(kGeometries));
    // Adds odd widths on both sides (61 to 37), an odd source enlarged to an even width (19 to
    // 64), and a row of broadcast width.
    geometries.insert(geometries.end(), {{61, 5, 37, 9}, {720, 3, 640, 2}, {19, 4, 64, 3}});
    // The MMX kernel runs in two tiers and must agree with the same model in both; the SSSE3
    // kernel is checked in its own.
    const struct {
        ScaleKernelFn kernel;
        CpuTier tier;
    } runs[] = {{Yuy2ToYuy2_Any_MMX, CPU_TIER_MMX}, {Yuy2ToYuy2_Any_MMX, CPU_TIER_SSE2},
                {Yuy2ToYuy2_Any_SSSE3, CPU_TIER_SSSE3}};
    for (const auto& run : runs)
        for (const Geometry& g : geometries)
            for (const Placement& layout : kLayouts)
                for (bool flip : {false, true})
                    EXPECT_EQ(CheckAnyRatio(CaseOf(run.kernel), g, flip, layout, run.tier), "")
                        << kTierProcessors[run.tier].name;
}

// One YUY2 row of two pairs enlarged 4 -> 8, worked by hand: the scalar kernel on the
// top-left anchored grid (halfway weights, truncating), the MMX kernel on the
// corner-aligned grid (positions i x 768 / 7, rounding, chroma from the halved position).
TEST(AnyRatioYuy2, FourToEightByHandInBothTiers)
{
    // Luma is 0, 100, 200, 50; the pairs hold U 100, V 200 and U 0, V 40. The scalar grid steps by
    // half a pixel: luma 0, 50, 100, 150, 200, 125, 50, 50. Even destination pixels fall on whole
    // source columns, so their chroma is copied: U 100, 100, 0, 0.
    const BYTE row[8] = {0, 100, 100, 200, 200, 0, 50, 40};
    // In the MMX case, destination pixel 2 lies at 2 * 768 / 7 = 219 (in 256ths): luma is (100 *
    // 219 + 128) >> 8 = 86. Its chroma lies at 219 / 2 = 109, so U is (100 * 147 + 128) >> 8 = 57.
    // Pixel 7 lands on 768, source pixel 3 exactly, and keeps 50.
    const struct {
        CpuTier tier;
        BYTE expected[16];
    } cases[] = {
        {CPU_TIER_SCALAR, {0, 100, 50, 200, 100, 100, 150, 200, 200, 0, 125, 40, 50, 0, 50, 40}},
        {CPU_TIER_MMX, {0, 100, 43, 200, 86, 57, 129, 132, 171, 14, 179, 63, 114, 0, 50, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kTierProcessors[c.tier].name);
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(c.tier);
        ScopedCpuidOverride cpu(kTierProcessors[c.tier].leaf);
        SourceFrame src(8, 1);
        std::copy(row, row + 8, src.MutableData());
        GuardedFrame dst(16, 1);
        ASSERT_EQ(engine->Scale(src.Data(), 4, 1, 0, dst.Data(), 8, 1, 0, PF_YUY2, FILTER_AVERAGE), 1);
        EXPECT_EQ(dst.Pixels(), std::vector<BYTE>(c.expected, c.expected + 16));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

// 720 x 576 -> 640 x 360 through Scale: the MMX cell on an MMX processor, else the scalar one.
TEST(AnyRatioYuy2, BothTiersKeepTheFirstPixelAndTheSimdOneTheLastRow)
{
    SourceFrame src(2 * 720, 576);
    src.FillNoise(11);
    for (CpuTier tier : {CPU_TIER_SCALAR, CPU_TIER_MMX}) {
        SCOPED_TRACE(kTierProcessors[tier].name);
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(tier);
        ScopedCpuidOverride cpu(kTierProcessors[tier].leaf);
        GuardedFrame dst(2 * 640, 360);
        ASSERT_EQ(engine->Scale(src.Data(), 720, 576, 0, dst.Data(), 640, 360, 0, PF_YUY2, FILTER_AVERAGE), 1);
        EXPECT_TRUE(dst.GuardsIntact());
        // Bytes 0, 1 and 3 are the first pixel's luma and its pair's U and V. Byte 2 belongs to
        // the second pixel, which is interpolated and so left out.
        for (int i : {0, 1, 3})
            EXPECT_EQ(dst.Row(0)[i], src.Data()[i]) << i;
        GuardedFrame expected(2 * 640, 360);
        const AnyRatioCase& kernelCase = CaseOf(tier == CPU_TIER_MMX ? Yuy2ToYuy2_Any_MMX : Yuy2ToYuy2_Any);
        // The model reads the tables Scale has just left in the engine, so it must run after
        // Scale. A match over the whole frame also shows that Scale picked the kernel expected for
        // the tier.
        kernelCase.model(kernelCase, {*engine, src.Data(), src.Pitch(), expected.Data(), expected.Pitch(), false});
        EXPECT_EQ(FirstDifference(expected.Pixels(), dst.Pixels()), "");
    }
}

TEST(AnyRatioKernels, MmxKernelWritesNothingNarrowerThanAPair)
{
    std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(CPU_TIER_MMX);
    ScopedCpuidOverride cpu(kTierProcessors[CPU_TIER_MMX].leaf);
    // Preparing tables for a width of 1 still succeeds, so the kernel itself has to cope with zero
    // pairs.
    ASSERT_TRUE(engine->PrepareResampleTablesSimd(6, 4, 1, 3));
    SourceFrame src(12, 4);
    // A row here is 2 bytes and a YUY2 pair 4, so writing even one pair would overrun it.
    GuardedFrame dst(2, 3);
    Yuy2ToYuy2_Any_MMX(*engine, src.Data(), 0, dst.Data(), 0, 3, 0);
    EXPECT_TRUE(dst.Untouched());
}

// ScaleAligned 720 x 576 into 360 x 290: a 704 x 572 crop 8 pixels right and 2 rows down,
// resampled to 352 x 288.
TEST(AnyRatioScaleAligned, CropsAndResamplesAt352x288)
{
    // 360 and 290 round down to multiples of 16, 352 and 288. The crop shrinks in proportion: 720
    // * 352 / 360 = 704 and 576 * 288 / 290 = 572.02, cut to 572. Half of each remainder is the
    // offset: 16 / 2 = 8 pixels and 4 / 2 = 2 rows.
    SourceFrame src(3 * 720, 576);
    src.FillNoise(5);
    CQZ_Scale engine;
    int width = 360, height = 290;
    GuardedFrame dst(3 * 352, 288);
    ASSERT_EQ(engine.ScaleAligned(src.Data(), 720, 576, 0, dst.Data(), &width, &height, 0, PF_RGB24, FILTER_AVERAGE),
              1);
    // The sizes are passed by pointer and come back as the rounded ones actually written.
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    EXPECT_EQ(engine.m_srcWidth, 704);
    EXPECT_EQ(engine.m_srcHeight, 572);
    EXPECT_TRUE(dst.GuardsIntact());

    CQZ_Scale reference;
    ASSERT_TRUE(reference.PrepareResampleTables(704, 572, 352, 288));
    GuardedFrame expected(3 * 352, 288);
    // Starts at the crop's first pixel, 8 pixels of 3 bytes in and 2 rows down, but keeps the full
    // frame's pitch so each row steps over the trimmed margins.
    Rgb24ToRgb24_Any(reference, src.Data() + 3 * 8 + 2 * src.Pitch(), src.Pitch(), expected.Data(), 0, 288, 0);
    EXPECT_EQ(FirstDifference(expected.Pixels(), dst.Pixels()), "");
}

// Below 16 pixels a destination size rounds to 0: the call succeeds and writes nothing.
TEST(AnyRatioScaleAligned, SizesBelowSixteenWriteNothing)
{
    const struct {
        CpuTier tier;
        PixelFormat format;
        int width, height;
    } cases[] = {
        {CPU_TIER_SCALAR, PF_RGB24, 10, 290}, {CPU_TIER_SCALAR, PF_RGB24, 360, -9},
        {CPU_TIER_MMX, PF_YUY2, 10, 290},     {CPU_TIER_MMX, PF_YUY2, 360, 9},
    };
    SourceFrame src(3 * 720, 576);
    for (const auto& c : cases) {
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(c.tier);
        ScopedCpuidOverride cpu(kTierProcessors[c.tier].leaf);
        // Large enough for the requested 360 x 290, so a kernel that ignored the rounding would
        // write where Untouched can see it.
        GuardedFrame dst(3 * 360, 290);
        int width = c.width, height = c.height;
        EXPECT_EQ(engine->ScaleAligned(src.Data(), 720, 576, 0, dst.Data(), &width, &height, 0, c.format,
                                       FILTER_AVERAGE),
                  1);
        // Integer division drops towards zero, so -9 becomes 0 as 10 does, while 360 still comes
        // back as 352 and 290 as 288.
        EXPECT_EQ(width, c.width / 16 * 16);
        EXPECT_EQ(height, c.height / 16 * 16);
        EXPECT_TRUE(dst.Untouched());
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

} // namespace

// A source one pixel wide or high enlarged into 20 x 20 crops to that one pixel (16 x 20
// of 20 truncates to 0.8) and reads nothing outside it.
TEST(AnyRatioScaleAligned, OnePixelSourcesKeepTheirPixel)
{
    const struct {
        int width, height;
    } sources[] = {{1, 1}, {1, 5}, {5, 1}};
    for (CpuTier tier : {CPU_TIER_SCALAR, CPU_TIER_MMX}) {
        // One engine serves all sources, formats and filters of a tier, so each call must also
        // replace the tables and sizes left by the one before.
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(tier);
        ScopedCpuidOverride cpu(kTierProcessors[tier].leaf);
        for (const auto& source : sources) {
            for (PixelFormat format : {PF_RGB24, PF_YUY2}) {
                for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE}) {
                    SCOPED_TRACE(testing::Message() << kTierProcessors[tier].name << " " << source.width << "x"
                                                    << source.height << " format " << format << " filter "
                                                    << filter);
                    const int bytesPerPixel = format == PF_RGB24 ? 3 : 2;
                    SourceFrame src(bytesPerPixel * source.width, source.height);
                    src.FillNoise(source.width + source.height);
                    GuardedFrame dst(bytesPerPixel * 16, 16);
                    int width = 20, height = 20;
                    ASSERT_EQ(engine->ScaleAligned(src.Data(), source.width, source.height, 0, dst.Data(), &width,
                                                   &height, 0, format, filter),
                              1);
                    EXPECT_EQ(width, 16);
                    EXPECT_EQ(height, 16);
                    // 5 * 16 / 20 = 4 pixels are kept, but 1 * 16 / 20 truncates to 0 and has to
                    // be held at 1.
                    EXPECT_EQ(engine->m_srcWidth, source.width == 1 ? 1 : 4);
                    EXPECT_EQ(engine->m_srcHeight, source.height == 1 ? 1 : 4);
                    EXPECT_TRUE(dst.GuardsIntact());
                    // Only a single RGB24 pixel has an output known without a model: all 256
                    // destination pixels repeat its three bytes. The other cases check sizes and
                    // guards.
                    if (format == PF_RGB24 && source.width == 1 && source.height == 1) {
                        for (int i = 0; i < 3 * 16 * 16; ++i)
                            ASSERT_EQ(dst.Pixels()[i], src.Data()[i % 3]) << i;
                    }
                }
            }
        }
    }
}

// A zero destination size takes SCALE_ANY (infinite ratio) and writes nothing, in every
// format and filter, through Scale and ScaleAligned.
TEST(AnyRatioZeroDestination, WritesNothingInEveryFormatAndFilter)
{
    // The first four sizes contain a real zero. 5 x 40 and 40 x -7 have none and reach zero only
    // when ScaleAligned rounds to multiples of 16.
    const struct {
        int width, height;
    } sizes[] = {{0, 40}, {40, 0}, {0, -40}, {0, 0}, {5, 40}, {40, -7}};
    SourceFrame src(4 * 30, 20);
    for (CpuTier tier : {CPU_TIER_SCALAR, CPU_TIER_MMX, CPU_TIER_SSSE3}) {
        std::unique_ptr<CQZ_Scale> engine = MakeEngineForTier(tier);
        ScopedCpuidOverride cpu(kTierProcessors[tier].leaf);
        for (int format = 0; format < FORMAT_COUNT; ++format) {
            for (ScaleFilter filter : {FILTER_DROP, FILTER_AVERAGE}) {
                for (const auto& size : sizes) {
                    SCOPED_TRACE(testing::Message() << kTierProcessors[tier].name << " format " << format
                                                    << " filter " << filter << " " << size.width << "x"
                                                    << size.height);
                    // Holds 40 x 40 pixels of 4 bytes, so a kernel that did run would land in
                    // memory that Untouched checks.
                    GuardedFrame dst(4 * 40, 40);
                    const PixelFormat pf = static_cast<PixelFormat>(format);
                    // Scale does not round, so 5 x 40 would be a valid size for it and could
                    // write; it is called just for sizes that are already zero.
                    if (size.width == 0 || size.height == 0)
                        engine->Scale(src.Data(), 30, 20, 0, dst.Data(), size.width, size.height, 0, pf, filter);
                    // Fresh copies, because ScaleAligned writes the rounded sizes back. Return
                    // values are ignored here: the loop passes every format, and what counts is
                    // that the destination stays as it was.
                    int width = size.width, height = size.height;
                    engine->ScaleAligned(src.Data(), 30, 20, 0, dst.Data(), &width, &height, 0, pf, filter);
                    EXPECT_TRUE(dst.Untouched());
                    EXPECT_TRUE(dst.GuardsIntact());
                }
            }
        }
    }
}
