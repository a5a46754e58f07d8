// Planes and aligned blocks, the border copy, the SSE2 row copy and the YUY2 split and
// merge, in every variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "primitives/ImgImplementations.h"
#include "support/Frames.h"
#include "support/ImgSupport.h"

namespace {

bool Aligned32(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 32 == 0;
}

// ---- planes and blocks

typedef ImgVariantTest ImgPlaneAlloc;

// 33 rounds up to 64 and 32 stays. A width or height that isn't positive gives step 0 and no
// plane. 65536x65536 still reports its step, but the product is 2^32 bytes, beyond a 32-bit size,
// and no plane comes back.
TEST_P(ImgPlaneAlloc, StepIsTheWidthRoundedUpTo32)
{
    const struct {
        int width, height, step;
        bool allocated;
    } cases[] = {
        {1, 1, 32, true}, {32, 3, 32, true}, {33, 2, 64, true}, {0, 5, 0, false}, {5, 0, 0, false}, {-3, 5, 0, false},
        {65536, 65536, 65536, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // Starts at a value no case expects, so a call that leaves it unwritten fails.
        int step = -1;
        BYTE* plane = ImgPlaneAlloc8u(c.width, c.height, &step);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(plane != nullptr, c.allocated);
        if (plane) {
            EXPECT_TRUE(Aligned32(plane));
            // Touches the last byte of the padded plane, index 127 for 33x2, so a block sized by
            // width instead of step would be overrun here.
            plane[static_cast<size_t>(step) * c.height - 1] = 1;
        }
        // Also runs for the refused sizes, so ImgFree has to accept null.
        ImgFree(plane);
    }
    EXPECT_EQ(ImgPlaneAlloc8u(8, 8, nullptr), nullptr);
}

// The third call succeeding shows that the failure is used up after one hit. The construction
// tests for the filter depend on this: they fail one allocation at a time while the others work.
TEST_P(ImgPlaneAlloc, InjectedFailureHitsTheNthAllocationOnly)
{
    ScopedImgAllocFailure failure(2);
    int step;
    BYTE* first = ImgPlaneAlloc8u(4, 4, &step);
    BYTE* second = ImgPlaneAlloc8u(4, 4, &step);
    BYTE* third = ImgPlaneAlloc8u(4, 4, &step);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(step, 32);
    EXPECT_NE(third, nullptr);
    ImgFree(first);
    ImgFree(third);
}

INSTANTIATE_TEST_SUITE_P(AllVariants, ImgPlaneAlloc, ::testing::Range(0, int(IMG_VARIANT_COUNT)), ImgVariantName);

TEST(ImgAlignedBlocks, EveryAllocatorGivesAlignedBlocksThatAlignedFreeReleases)
{
    // Index i pairs a byte allocator with the int allocator of the same implementation. The int
    // one counts elements, not bytes: 9 gives room for ints[8]. One ImgAlignedFree releases blocks
    // from all of them.
    void* (*const allocators[])(int) = {ImgAlignedAlloc_Generic, ImgAlignedAlloc_SSE3};
    void* (*const intAllocators[])(int) = {ImgAlignedAllocInts_Generic, ImgAlignedAllocInts_SSE3};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(allocators[i](0), nullptr);
        EXPECT_EQ(intAllocators[i](-1), nullptr);
        BYTE* bytes = static_cast<BYTE*>(allocators[i](33));
        int32_t* ints = static_cast<int32_t*>(intAllocators[i](9));
        ASSERT_TRUE(bytes && ints);
        EXPECT_TRUE(Aligned32(bytes));
        EXPECT_TRUE(Aligned32(ints));
        bytes[32] = 1;
        ints[8] = 1;
        ImgAlignedFree(bytes);
        ImgAlignedFree(ints);
    }
    ImgAlignedFree(nullptr);
    ImgFree(nullptr);
}

// ---- border copy

struct BorderCall {
    const char* name;
    bool nullSrc, nullDst;
    int srcStep, srcWidth, srcHeight, dstStep, dstWidth, dstHeight, top, left;
    ImgStatus status;
};

// Unlike the median entry, this one checks the step before the size: SourceStep has srcStep 0 and
// srcWidth 0 and expects the step error. TooNarrow needs 4 + 1 = 5 columns and has 4; TooLow needs
// 4 + 2 = 6 rows and has 5.
const BorderCall kBorderRefusals[] = {
    {"NullSource", true, false, 0, 0, 4, 4, 0, 0, 0, -1, IMG_ERR_NULL_POINTER},
    {"NullDestination", false, true, 4, 4, 4, 8, 6, 6, 1, 1, IMG_ERR_NULL_POINTER},
    {"SourceStep", false, false, 0, 0, 4, 8, 6, 6, 1, 1, IMG_ERR_STEP},
    {"DestinationStep", false, false, 4, 4, 4, -8, 6, 6, 1, 1, IMG_ERR_STEP},
    {"SourceWidth", false, false, 4, 0, 4, 8, 6, 6, -1, 1, IMG_ERR_SIZE},
    {"DestinationHeight", false, false, 4, 4, 4, 8, 6, 0, 1, 1, IMG_ERR_SIZE},
    {"NegativeTop", false, false, 4, 4, 4, 8, 6, 6, -1, 1, IMG_ERR_SIZE},
    {"NegativeLeft", false, false, 4, 4, 4, 8, 6, 6, 1, -1, IMG_ERR_SIZE},
    {"TooNarrow", false, false, 4, 4, 4, 8, 4, 6, 0, 1, IMG_ERR_SIZE},
    {"TooLow", false, false, 4, 4, 4, 8, 6, 5, 2, 1, IMG_ERR_SIZE},
};

typedef ImgVariantTest ImgBorder;

TEST_P(ImgBorder, RefusalsInCheckOrderWriteNothing)
{
    SourceFrame src(4, 4, 4);
    src.FillNoise(1);
    for (const BorderCall& c : kBorderRefusals) {
        SCOPED_TRACE(c.name);
        GuardedFrame dst(8, 6, 8);
        EXPECT_EQ(ImgCopyExtendBorder8u(c.nullSrc ? nullptr : src.Data(), c.srcStep, c.srcWidth, c.srcHeight,
                                        c.nullDst ? nullptr : dst.Data(), c.dstStep, c.dstWidth, c.dstHeight, c.top,
                                        c.left),
                  c.status);
        EXPECT_TRUE(dst.Untouched());
    }
}

// Each output position is mapped back into the source and clamped. For a 5-column source at left 1
// in 7 columns, x = 0 gives -1 and then 0, and x = 6 gives 5 and then 4. The rows come back
// packed, without padding.
std::vector<BYTE> ReferenceBorder(const TightPlane& src, int dstWidth, int dstHeight, int top, int left)
{
    std::vector<BYTE> out(static_cast<size_t>(dstWidth) * dstHeight);
    for (int y = 0; y < dstHeight; ++y) {
        for (int x = 0; x < dstWidth; ++x) {
            const int sx = std::min(std::max(x - left, 0), src.width - 1);
            const int sy = std::min(std::max(y - top, 0), src.height - 1);
            out[static_cast<size_t>(y) * dstWidth + x] = src.Sample(sx, sy);
        }
    }
    return out;
}

TEST_P(ImgBorder, EdgeSamplesRepeatIntoTheBorder)
{
    // The right and bottom borders are what remains: 100x7 in 130x12 at 20,3 leaves 130 - 20 - 100
    // = 10 columns and 12 - 3 - 7 = 2 rows. 5x4 in 5x4 has no border at all.
    const struct {
        int srcWidth, srcHeight, dstWidth, dstHeight, top, left;
    } cases[] = {
        {1, 1, 3, 3, 1, 1},       {5, 4, 5, 4, 0, 0},        {5, 4, 7, 6, 1, 1},   {5, 4, 6, 4, 0, 1},
        {70, 3, 72, 5, 1, 1},     {100, 7, 130, 12, 3, 20},  {64, 2, 200, 3, 0, 0}, {17, 3, 19, 9, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.srcWidth << "x" << c.srcHeight << " in " << c.dstWidth << "x"
                                          << c.dstHeight << " at " << c.left << "," << c.top);
        const TightPlane src(c.srcWidth, c.srcHeight, c.srcWidth + 3, 7);
        for (int offset : {0, 1, 5}) {
            // Must exceed the destination width by at least the largest offset, 5, or a row would
            // run into the next.
            const int dstStep = c.dstWidth + 9;
            GuardedFrame dst(c.dstWidth + offset, c.dstHeight, dstStep);
            ASSERT_EQ(ImgCopyExtendBorder8u(src.bytes.data(), src.step, c.srcWidth, c.srcHeight, dst.Data() + offset,
                                            dstStep, c.dstWidth, c.dstHeight, c.top, c.left),
                      IMG_OK);
            std::vector<BYTE> written;
            for (int y = 0; y < c.dstHeight; ++y)
                written.insert(written.end(), dst.Row(y) + offset, dst.Row(y) + offset + c.dstWidth);
            EXPECT_EQ(FirstDifference(ReferenceBorder(src, c.dstWidth, c.dstHeight, c.top, c.left), written), "");
            EXPECT_TRUE(dst.GuardsIntact());
            // The frame was made offset bytes wider than the destination, so these leading bytes
            // count as its pixels, not its guards, and need their own check that they still hold
            // the fill value.
            for (int y = 0; y < c.dstHeight; ++y) {
                for (int x = 0; x < offset; ++x)
                    EXPECT_EQ(dst.Row(y)[x], BYTE(GuardedFrame::kGuard));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, ImgBorder, ::testing::Range(0, int(IMG_VARIANT_COUNT)), ImgVariantName);

TEST(ImgRowCopySse2, EveryLengthAndAlignmentWithAndWithoutStreaming)
{
    const int kMaxLength = 200;
    // The spare 16 bytes cover the largest source offset, 15. The multiplier below is odd, so the
    // 216 bytes all differ and a copy taken from a shifted position can't match.
    std::vector<BYTE> source(kMaxLength + 16);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<BYTE>(i * 37 + 11);
    for (ImgRowCopyFn copy : {ImgRowCopy_SSE2, ImgRowCopy_SSE3}) {
        for (int streaming = 0; streaming < 2; ++streaming) {
            for (int length = 0; length <= kMaxLength; ++length) {
                for (int srcOffset = 0; srcOffset < 16; ++srcOffset) {
                    for (int dstOffset = 0; dstOffset < 16; ++dstOffset) {
                        // Aligned to 16, so dstOffset is the true misalignment. At most 16 + 15 +
                        // 200 = 231 of the 248 bytes are used, which leaves guard bytes at both
                        // ends.
                        alignas(16) BYTE dst[kMaxLength + 48];
                        memset(dst, 0xA5, sizeof(dst));
                        copy(source.data() + srcOffset, dst + 16 + dstOffset, length, streaming);
                        ASSERT_EQ(memcmp(dst + 16 + dstOffset, source.data() + srcOffset, length), 0)
                            << length << " bytes from +" << srcOffset << " to +" << dstOffset;
                        // The whole array is scanned, not just the neighbouring bytes, because a
                        // block store may land well outside a short copy.
                        for (size_t i = 0; i < sizeof(dst); ++i) {
                            if (i < size_t(16 + dstOffset) || i >= size_t(16 + dstOffset + length)) {
                                ASSERT_EQ(dst[i], 0xA5) << "byte " << i << " of length " << length;
                            }
                        }
                    }
                }
            }
        }
    }
}

// A destination 16 to 320 bytes past the source modulo 64 KiB takes ordinary stores even
// when streaming is asked for; either side of that window streams. The bytes are the same.
TEST(ImgRowCopySse2, DestinationsCloseBehindTheSourceModulo64K)
{
    const int kMaxLength = 200;
    const int kWindow = 65536;
    // Two windows plus slack: the farthest destination ends at 65536 + 321 + 200 = 66057, and the
    // source stays within the first 200 bytes, so the two do not overlap.
    std::vector<BYTE> buffer(2 * kWindow + 2 * kMaxLength);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<BYTE>(i * 13 + 5);
    const BYTE* src = buffer.data();
    // 15 and 321 lie just outside the window; 16 and 320 are its ends.
    for (int distance : {15, 16, 17, 100, 320, 321}) {
        for (int length : {64, 65, 127, 200}) {
            SCOPED_TRACE(::testing::Message() << "distance " << distance << " length " << length);
            BYTE* dst = buffer.data() + kWindow + distance;
            memset(dst, 0xA5, length + 1);
            ImgRowCopy_SSE2(src, dst, length, 1);
            ASSERT_EQ(memcmp(dst, src, length), 0);
            EXPECT_EQ(dst[length], 0xA5);
        }
    }
}

// ---- YUY2 split and merge

struct Planes422 {
    // Planes start at 0xEE so that bytes the split leaves alone can be recognised.
    Planes422(int height, int lumaStep, int chromaStep)
        : y(static_cast<size_t>(lumaStep) * height, 0xEE), u(static_cast<size_t>(chromaStep) * height, 0xEE),
          v(static_cast<size_t>(chromaStep) * height, 0xEE)
    {
        steps[0] = lumaStep;
        steps[1] = steps[2] = chromaStep;
    }
    // The array returned is a member: it lives as long as the object, and the next call rewrites
    // it. Only luma is shifted, so the luma step must leave room for the offset.
    BYTE* const* Pointers(int lumaOffset)
    {
        pointers[0] = y.data() + lumaOffset;
        pointers[1] = u.data();
        pointers[2] = v.data();
        return pointers;
    }
    std::vector<BYTE> y, u, v;
    int steps[3];
    BYTE* pointers[3];
};

typedef ImgVariantTest ImgYuy2;

TEST_P(ImgYuy2, RefusalsInCheckOrderWriteNothing)
{
    BYTE frame[64] = {};
    Planes422 planes(2, 16, 8);
    BYTE* const* p = planes.Pointers(0);
    // Each call with a null plane also has width 1, which shows that the pointers are checked
    // before the size. Width 1 alone is a size error, as it holds no full pixel pair.
    BYTE* withNull[3] = {p[0], nullptr, p[2]};
    const BYTE* constWithNull[3] = {p[0], p[1], nullptr};
    EXPECT_EQ(ImgYUY2ToPlanar422(nullptr, 16, p, planes.steps, 0, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgYUY2ToPlanar422(frame, 16, nullptr, planes.steps, 8, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgYUY2ToPlanar422(frame, 16, p, nullptr, 8, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgYUY2ToPlanar422(frame, 16, withNull, planes.steps, 1, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgYUY2ToPlanar422(frame, 16, p, planes.steps, 1, 2), IMG_ERR_SIZE);
    EXPECT_EQ(ImgYUY2ToPlanar422(frame, 16, p, planes.steps, 8, 0), IMG_ERR_SIZE);
    EXPECT_EQ(std::count(planes.y.begin(), planes.y.end(), 0xEE), long(planes.y.size()));

    const BYTE* const* cp = p;
    EXPECT_EQ(ImgPlanar422ToYUY2(nullptr, planes.steps, frame, 16, 8, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgPlanar422ToYUY2(cp, planes.steps, nullptr, 16, 0, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgPlanar422ToYUY2(cp, nullptr, frame, 16, 8, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgPlanar422ToYUY2(constWithNull, planes.steps, frame, 16, 1, 2), IMG_ERR_NULL_POINTER);
    EXPECT_EQ(ImgPlanar422ToYUY2(cp, planes.steps, frame, 16, 1, 2), IMG_ERR_SIZE);
    EXPECT_EQ(ImgPlanar422ToYUY2(cp, planes.steps, frame, 16, 8, -1), IMG_ERR_SIZE);
    EXPECT_EQ(std::count(frame, frame + 64, 0), 64);
}

// Widths across every group size, even and odd, at aligned and unaligned positions.
TEST_P(ImgYuy2, SplitAndMergeAgreeWithTheLayoutAtAnyAlignment)
{
    const int kHeight = 3;
    for (int width = 2; width <= 72; ++width) {
        for (int offset : {0, 2, 1}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << " offset " << offset);
            const int even = width & ~1;
            // At offset 0 the step is a multiple of 16, so each row keeps the alignment of the
            // first; width 5 gives (10 + 15) & ~15 = 16. Other offsets add just the offset, which
            // leaves no padding after a row.
            const int frameStep = offset == 0 ? ((2 * width + 15) & ~15) : 2 * width + offset;
            SourceFrame frame(2 * width + offset, kHeight, frameStep);
            frame.FillNoise(width);
            const BYTE* src = frame.Data() + offset;
            const int lumaStep = offset == 0 ? ((width + 15) & ~15) : width + offset;
            Planes422 planes(kHeight, lumaStep + offset, width / 2 + 1);
            BYTE* const* p = planes.Pointers(offset);
            ASSERT_EQ(ImgYUY2ToPlanar422(src, frameStep, p, planes.steps, width, kHeight), IMG_OK);
            for (int r = 0; r < kHeight; ++r) {
                const BYTE* s = src + frameStep * r;
                for (int x = 0; x < width; ++x) {
                    // The split works in whole pixel pairs: the last luma sample of an odd width
                    // is not written and keeps the fill value.
                    const BYTE expectedY = x < even ? s[2 * x] : 0xEE;
                    ASSERT_EQ(p[0][planes.steps[0] * r + x], expectedY) << "Y " << x << "," << r;
                }
                for (int c = 0; c < width / 2; ++c) {
                    ASSERT_EQ(p[1][planes.steps[1] * r + c], s[4 * c + 1]) << "U " << c << "," << r;
                    ASSERT_EQ(p[2][planes.steps[2] * r + c], s[4 * c + 3]) << "V " << c << "," << r;
                }
            }
            GuardedFrame out(2 * width + offset, kHeight, frameStep);
            const BYTE* const* cp = p;
            ASSERT_EQ(ImgPlanar422ToYUY2(cp, planes.steps, out.Data() + offset, frameStep, width, kHeight), IMG_OK);
            EXPECT_TRUE(out.GuardsIntact());
            for (int r = 0; r < kHeight; ++r) {
                const BYTE* s = src + frameStep * r;
                const BYTE* d = out.Row(r) + offset;
                EXPECT_EQ(memcmp(d, s, 2 * even), 0) << "row " << r;
                // The merge likewise leaves the last pixel of an odd width alone: for width 5,
                // bytes 8 and 9 keep the guard value. A caller with odd widths has to deal with
                // that pixel itself.
                for (int b = 2 * even; b < 2 * width; ++b)
                    EXPECT_EQ(d[b], BYTE(GuardedFrame::kGuard));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, ImgYuy2, ::testing::Range(0, int(IMG_VARIANT_COUNT)), ImgVariantName);

} // namespace
