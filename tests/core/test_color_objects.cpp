// CQZ_Color and CQZ_ColorScale through their interfaces: which cell each operation runs,
// with which arguments, and what they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/CQZ_Color.h"
#include "engine/CQZ_ColorScale.h"
#include "support/Frames.h"
#include "support/RecordingKernel.h"

namespace {

// Every cell holds NullKernel except the one that records.
void RecordOnly(CQZ_Scale& engine, int filter, int src, int dst, int mode)
{
    // The fill has to come first, because it overwrites the whole table and would erase the
    // recording cell. It also clears the cell left by an earlier call, so a loop can call this
    // once per case on one object.
    FillEveryCell(engine, &NullKernel);
    engine.m_kernelTable[filter][src][dst][mode] = &RecordingKernel<>;
}

// Checks the last recorded call argument by argument, in the order a kernel receives them: the
// destination pitch comes last, after width and height. The count must be exactly 1, so callers
// reset g_kernelCall before the operation they check.
void ExpectCall(const CQZ_Scale* engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on. It stops the later
    // checks from comparing fields of a call that never happened.
    ASSERT_EQ(g_kernelCall.count, 1);
    EXPECT_EQ(g_kernelCall.engine, engine);
    EXPECT_EQ(g_kernelCall.src, src);
    EXPECT_EQ(g_kernelCall.srcPitch, srcPitch);
    EXPECT_EQ(g_kernelCall.dst, dst);
    EXPECT_EQ(g_kernelCall.width, width);
    EXPECT_EQ(g_kernelCall.height, height);
    EXPECT_EQ(g_kernelCall.dstPitch, dstPitch);
}

// These buffers serve as addresses to compare, not as pictures. A 16 by 4 RGB32 picture needs 256
// bytes and g_dst has 64, so use them only with cells that don't convert, and use frames for real
// kernels.
BYTE g_src[64];
BYTE g_dst[64];

// A pointer to member belongs to one class, so reaching the same operation through the interface
// and through the engine takes two types.
typedef void (IQZ_Color::*InterfaceConversion)(const BYTE*, BYTE*, int, int);
typedef void (CQZ_Scale::*EngineConversion)(const BYTE*, BYTE*, int, int);

struct FixedCase {
    InterfaceConversion operation;
    EngineConversion engineOperation;
    PixelFormat src;
    PixelFormat dst;
};

// Each row pairs one conversion, seen from both bases, with the source and destination formats
// that index its cell.
const FixedCase kFixed[] = {
    {&IQZ_Color::YUY2ToRGB32, &CQZ_Scale::YUY2ToRGB32, PF_YUY2, PF_RGB32},
    {&IQZ_Color::YUY2ToRGB24, &CQZ_Scale::YUY2ToRGB24, PF_YUY2, PF_RGB24},
    {&IQZ_Color::RGB24ToYUY2, &CQZ_Scale::RGB24ToYUY2, PF_RGB24, PF_YUY2},
    {&IQZ_Color::YV12ToRGB24, &CQZ_Scale::YV12ToRGB24, PF_YV12, PF_RGB24},
    {&IQZ_Color::YV12ToYUY2, &CQZ_Scale::YV12ToYUY2, PF_YV12, PF_YUY2},
};

class ColorObject : public ::testing::Test {
protected:
    // g_kernelCall is global and would otherwise carry the count of the previous test into this
    // one.
    void SetUp() override { g_kernelCall = KernelCall(); }

    // object must stay declared before color and engine, since members are initialized in
    // declaration order and both pointers are taken from it.
    std::unique_ptr<CQZ_Color> object{new CQZ_Color};
    IQZ_Color* color = object.get();
    CQZ_Scale* engine = object.get();
};

TEST_F(ColorObject, InterfaceIsTheFirstBase)
{
    // Converting to a base pointer shifts the address unless that base sits at offset zero. Equal
    // addresses therefore prove that the interface lies at the very start of the object.
    EXPECT_EQ(static_cast<void*>(color), static_cast<void*>(object.get()));
}

TEST_F(ColorObject, FixedConversionsRunTheirCellOnPackedFramesThroughEitherBase)
{
    for (const FixedCase& c : kFixed) {
        // The checks fail inside ExpectCall, whose line is the same for each case, so the trace
        // names the cell.
        SCOPED_TRACE(testing::Message() << "cell " << c.src << " to " << c.dst);
        RecordOnly(*object, FILTER_AVERAGE, c.src, c.dst, SCALE_1X1);
        g_kernelCall = KernelCall();
        (color->*c.operation)(g_src, g_dst, 16, -4);
        // The fixed conversions take no pitches and hand the kernel 0 for both. The negative
        // height must arrive with its sign.
        ExpectCall(engine, g_src, 0, g_dst, 16, -4, 0);
        g_kernelCall = KernelCall();
        (engine->*c.engineOperation)(g_src, g_dst, 6, 2);
        ExpectCall(engine, g_src, 0, g_dst, 6, 2, 0);
    }
}

TEST_F(ColorObject, FixedConversionsDoNothingForAZeroArgument)
{
    // Each call zeroes one of the four arguments. The count is not reset between cases, so a
    // single stray call would fail its own case and those after it.
    for (const FixedCase& c : kFixed) {
        RecordOnly(*object, FILTER_AVERAGE, c.src, c.dst, SCALE_1X1);
        (color->*c.operation)(nullptr, g_dst, 16, 4);
        (color->*c.operation)(g_src, nullptr, 16, 4);
        (color->*c.operation)(g_src, g_dst, 0, 4);
        (color->*c.operation)(g_src, g_dst, 16, 0);
        EXPECT_EQ(g_kernelCall.count, 0);
    }
}

TEST_F(ColorObject, ConvertRunsTheCellOfItsCodeWithTheGivenPitches)
{
    const struct {
        ColorConversion type;
        PixelFormat src;
        PixelFormat dst;
    } kCases[] = {
        {CONVERT_YUY2_TO_RGB32, PF_YUY2, PF_RGB32}, {CONVERT_YUY2_TO_RGB24, PF_YUY2, PF_RGB24},
        {CONVERT_YV12_TO_RGB24, PF_YV12, PF_RGB24}, {CONVERT_YV12_TO_RGB32, PF_YV12, PF_RGB32},
        {CONVERT_YV12_TO_YUY2, PF_YV12, PF_YUY2},   {CONVERT_RGB24_TO_YUY2, PF_RGB24, PF_YUY2},
    };
    for (const auto& c : kCases) {
        RecordOnly(*object, FILTER_AVERAGE, c.src, c.dst, SCALE_1X1);
        g_kernelCall = KernelCall();
        EXPECT_EQ(color->Convert(c.type, g_src, 40, g_dst, -3, 10, -2), 1) << c.type;
        // Convert takes the destination pitch before width and height, while the kernel gets it
        // last: -3, 10, -2 arrives as 10, -2, -3. Distinct values make a swap visible.
        ExpectCall(engine, g_src, 40, g_dst, 10, -2, -3);
    }
}

TEST_F(ColorObject, ConvertRefusesUnknownCodesAndZeroArguments)
{
    // With a recording kernel in every cell, a wrongly accepted code shows up in the count
    // whichever cell it picks.
    FillEveryCell(*object, &RecordingKernel<>);
    for (int type : {2, 7, 100, -1, -6})
        EXPECT_EQ(color->Convert(static_cast<ColorConversion>(type), g_src, 0, g_dst, 0, 4, 4), 0) << type;
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, nullptr, 0, g_dst, 0, 4, 4), 0);
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, g_src, 0, nullptr, 0, 4, 4), 0);
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, g_src, 0, g_dst, 0, 0, 4), 0);
    EXPECT_EQ(color->Convert(CONVERT_YUY2_TO_RGB32, g_src, 0, g_dst, 0, 4, 0), 0);
    // A zero width is refused for known and unknown codes alike.
    for (int type = -1; type <= 7; ++type)
        EXPECT_EQ(color->Convert(static_cast<ColorConversion>(type), g_src, 0, g_dst, 0, 0, 4), 0) << type;
    EXPECT_EQ(g_kernelCall.count, 0);
}

TEST_F(ColorObject, Yuy2ToRgb32WritesAFlippedPictureForANegativeHeight)
{
    const int width = 16, height = 240;
    SourceFrame src(width * 2, height);
    src.FillNoise(3);
    GuardedFrame upright(width * 4, height), flipped(width * 4, height);
    color->YUY2ToRGB32(src.Data(), upright.Data(), width, height);
    color->YUY2ToRGB32(src.Data(), flipped.Data(), width, -height);
    ASSERT_TRUE(flipped.GuardsIntact());
    // Row 0 of the upright picture must equal row 239 of the flipped one, and so on up to row 239
    // against row 0.
    for (int r = 0; r < height; ++r)
        ASSERT_EQ(std::vector<BYTE>(upright.Row(r), upright.Row(r) + width * 4),
                  std::vector<BYTE>(flipped.Row(height - 1 - r), flipped.Row(height - 1 - r) + width * 4))
            << "row " << r;
    // A fresh frame is needed here, as the other two have already been written to.
    GuardedFrame untouched(width * 4, height);
    color->YUY2ToRGB32(src.Data(), untouched.Data(), width, 0);
    EXPECT_TRUE(untouched.Untouched());
}

// A renderer-like interface whose first six slots are the IQZ_Color operations.
class IRendererLike : public IQZ_Color {
public:
    virtual int Present() = 0;

protected:
    // Being protected, the destructor keeps code from deleting a renderer through this interface.
    ~IRendererLike() {}
};

// The template takes the interface as its parameter and implements the color operations on top of
// the engine, which leaves only Present to write here.
class RendererLike : public CQZ_ColorForwarding<IRendererLike> {
public:
    int Present() override { return 7; }
};

TEST(ColorForwarding, FillsTheColorSlotsOfAnotherInterface)
{
    RendererLike renderer;
    IRendererLike* face = &renderer;
    RecordOnly(renderer, FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_1X1);
    g_kernelCall = KernelCall();
    face->YUY2ToRGB32(g_src, g_dst, 8, 2);
    ExpectCall(&renderer, g_src, 0, g_dst, 8, 2, 0);
    EXPECT_EQ(face->Convert(CONVERT_YUY2_TO_RGB32, g_src, 0, g_dst, 0, 8, 2), 1);
    EXPECT_EQ(face->Present(), 7);
}

class ColorScaleObject : public ::testing::Test {
protected:
    void SetUp() override { g_kernelCall = KernelCall(); }

    // Takes the cell indices in table order and places them in the record's own order, where the
    // filter comes last. Pitches 24 and 48 and size 6 by -3 all differ, so exchanged arguments
    // can't pass unnoticed.
    TRANSFORM_PARAMS Record(int filter, int src, int dst, int mode) const
    {
        return {src, dst, g_src, 24, g_dst, 48, 6, -3, mode, filter};
    }

    std::unique_ptr<CQZ_ColorScale> object{new CQZ_ColorScale};
    IQZ_ScaleAndTransform* transform = object.get();
    const CQZ_Scale* engine = object.get();
};

TEST_F(ColorScaleObject, InterfaceIsTheFirstBase)
{
    EXPECT_EQ(static_cast<void*>(transform), static_cast<void*>(object.get()));
}

TEST_F(ColorScaleObject, TransformRunsTheNamedCellWithTheRecordsArguments)
{
    const int kCells[][4] = {{FILTER_DROP, PF_YUY2, PF_RGB32, SCALE_HALF}, {FILTER_AVERAGE, PF_YV12, PF_YUY2, SCALE_ANY},
                             {FILTER_AVERAGE, PF_RGB24, PF_RGB565, SCALE_EIGHTH}};
    for (const auto& cell : kCells) {
        RecordOnly(*object, cell[0], cell[1], cell[2], cell[3]);
        g_kernelCall = KernelCall();
        const TRANSFORM_PARAMS params = Record(cell[0], cell[1], cell[2], cell[3]);
        EXPECT_EQ(transform->Transform(&params), 1);
        ExpectCall(engine, g_src, 24, g_dst, 6, -3, 48);
    }
}

TEST_F(ColorScaleObject, TransformOfNullRunsTheStoredRecord)
{
    RecordOnly(*object, FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    const TRANSFORM_PARAMS stored = Record(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    ASSERT_EQ(transform->SetParams(&stored), 1);
    EXPECT_EQ(transform->SetParams(nullptr), 0);
    // This record differs from the stored one only in its filter, so it names a cell holding
    // NullKernel. A result of 1 with a count of 0 shows that a given record is run instead of the
    // stored one, and the null call below shows that it did not replace it.
    const TRANSFORM_PARAMS other = Record(FILTER_DROP, PF_YUY2, PF_RGB32, SCALE_HALF);
    EXPECT_EQ(transform->Transform(&other), 1);
    EXPECT_EQ(g_kernelCall.count, 0);
    EXPECT_EQ(transform->Transform(nullptr), 1);
    ExpectCall(engine, g_src, 24, g_dst, 6, -3, 48);
}

TEST_F(ColorScaleObject, TransformRefusesNullBeforeAnyRecordAndRecordsOutsideTheTable)
{
    RecordOnly(*object, FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    EXPECT_EQ(transform->Transform(nullptr), 0);
    // A refused null does not count as a stored record, so the next Transform(nullptr) still
    // returns 0.
    EXPECT_EQ(transform->SetParams(nullptr), 0);
    EXPECT_EQ(transform->Transform(nullptr), 0);
    // Each record moves a single index out of the table and keeps the other three on the recording
    // cell.
    const TRANSFORM_PARAMS kOutside[] = {
        Record(2, PF_YUY2, PF_RGB32, SCALE_HALF),          Record(-1, PF_YUY2, PF_RGB32, SCALE_HALF),
        Record(FILTER_AVERAGE, 9, PF_RGB32, SCALE_HALF),   Record(FILTER_AVERAGE, -1, PF_RGB32, SCALE_HALF),
        Record(FILTER_AVERAGE, PF_YUY2, 9, SCALE_HALF),    Record(FILTER_AVERAGE, PF_YUY2, PF_RGB32, 9),
        Record(FILTER_AVERAGE, PF_YUY2, PF_RGB32, -2),
    };
    for (const TRANSFORM_PARAMS& params : kOutside) {
        EXPECT_EQ(transform->Transform(&params), 0);
        // SetParams accepts even a record that cannot run; the indices are checked when Transform
        // uses it.
        ASSERT_EQ(transform->SetParams(&params), 1);
        EXPECT_EQ(transform->Transform(nullptr), 0);
    }
    EXPECT_EQ(g_kernelCall.count, 0);
}

TEST_F(ColorScaleObject, TransformRefusesARecordWithoutBothFrames)
{
    RecordOnly(*object, FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    TRANSFORM_PARAMS noSource = Record(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    noSource.pSrc = nullptr;
    TRANSFORM_PARAMS noDestination = Record(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF);
    noDestination.pDst = nullptr;
    for (const TRANSFORM_PARAMS& params : {noSource, noDestination}) {
        EXPECT_EQ(transform->Transform(&params), 0);
        ASSERT_EQ(transform->SetParams(&params), 1);
        EXPECT_EQ(transform->Transform(nullptr), 0);
    }
    EXPECT_EQ(g_kernelCall.count, 0);
}

// A NullKernel cell, and an any-ratio cell, whose geometry this object never builds.
TEST_F(ColorScaleObject, TransformOfACellThatWritesNothingReturnsOne)
{
    const struct {
        int filter;
        PixelFormat src;
        ScaleMode mode;
    } kCases[] = {{FILTER_AVERAGE, PF_RGB24, SCALE_HALF}, {FILTER_DROP, PF_YUY2, SCALE_ANY}};
    for (const auto& c : kCases) {
        // The record gives the destination size, so 8 by 4 at half scale reads a 16 by 8 source.
        // Three bytes per pixel fit the RGB24 case and leave room to spare for YUY2.
        SourceFrame src(16 * 3, 8);
        GuardedFrame dst(8 * 2, 4);
        const TRANSFORM_PARAMS params = {c.src, PF_YUY2, src.Data(), 0, dst.Data(), 0, 8, 4, c.mode, c.filter};
        // The result 1 means that a cell was run, not that pixels were written.
        EXPECT_EQ(transform->Transform(&params), 1) << c.src << " mode " << c.mode;
        EXPECT_TRUE(dst.Untouched()) << c.src << " mode " << c.mode;
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

TEST_F(ColorScaleObject, TransformConvertsThroughTheKernelOfTheCell)
{
    const int width = 10, height = -6;
    // The source is 20 by 12 YUY2 pixels at two bytes each, which is width * 4 = 40 bytes per row.
    // Halved, it gives the 10 by 6 destination, flipped by the negative height.
    SourceFrame src(width * 4, 12);
    src.FillNoise(9);
    GuardedFrame viaTransform(width * 4, 6), direct(width * 4, 6);
    const TRANSFORM_PARAMS params = {PF_YUY2, PF_RGB32, src.Data(), 0, viaTransform.Data(), 0, width, height,
                                     SCALE_HALF, FILTER_AVERAGE};
    EXPECT_EQ(transform->Transform(&params), 1);
    object->RunKernel(FILTER_AVERAGE, PF_YUY2, PF_RGB32, SCALE_HALF, src.Data(), 0, direct.Data(), width, height, 0);
    EXPECT_EQ(FirstDifference(direct.Pixels(), viaTransform.Pixels()), "");
    // Without this check, two frames that were both left unwritten would compare equal and pass.
    EXPECT_FALSE(viaTransform.Untouched());
}

TEST_F(ColorScaleObject, ReservedReturnsZero)
{
    EXPECT_EQ(transform->Reserved(0, 0, 0), 0);
    EXPECT_EQ(transform->Reserved(1, -1, 0x7FFFFFFF), 0);
}

} // namespace
