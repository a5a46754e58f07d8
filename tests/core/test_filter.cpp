// The denoise filter object through its interface, in every primitive variant: both
// modes against a plane-by-plane reference, NULL frames, bottom-up and in-place frames,
// odd widths, and construction failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "filter/CQZ_Filter.h"
#include "support/Frames.h"
#include "support/ImgSupport.h"

namespace {

// Intel family-6 processors that the probe gives each variant.
ImgCpuidOverride ProcessorForVariant(int variant)
{
    // Indexed by variant, so each variant needs an entry. Bits 23, 25 and 26 of CPUID leaf 1 EDX
    // report MMX, SSE and SSE2. The last two entries are equal because SSE3 is reported by bit 0
    // of ECX instead, set below.
    const uint32_t edx[] = {1u << 23, (1u << 23) | (1u << 25), (1u << 23) | (1u << 25) | (1u << 26),
                            (1u << 23) | (1u << 25) | (1u << 26)};
    ImgCpuidOverride r = {};
    r.hasCpuid = true;
    r.vendor[0] = 0x756E6547;
    r.vendor[1] = 0x49656E69;
    r.vendor[2] = 0x6C65746E;
    r.leaf1[0] = 6 << 8;
    r.leaf1[2] = variant == IMG_VARIANT_SSE3 ? 1u : 0u;
    r.leaf1[3] = edx[variant];
    return r;
}

struct FilterDeleter {
    void operator()(CQZ_Filter* filter) const { delete filter; }
};
typedef std::unique_ptr<CQZ_Filter, FilterDeleter> FilterPtr;

// One plane of a YUY2 frame: luma (stride 2, offset 0) or chroma (stride 4, offset 1 or 3).
struct PlaneView {
    int offset;
    int stride;
    int width;
};

class Frame {
public:
    Frame(int width, int height) : m_width(width), m_height(height), m_bytes(2 * width * height) {}

    BYTE* Data() { return m_bytes.data(); }
    int Step() const { return 2 * m_width; }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }
    // No range check: callers keep x below the plane's width. In a 24-pixel frame, sample 11 of
    // luma row 4 is byte 48 * 4 + 0 + 2 * 11 = 214.
    BYTE& At(int x, int y, const PlaneView& p) { return m_bytes[Step() * y + p.offset + p.stride * x]; }
    void Fill(BYTE value) { std::fill(m_bytes.begin(), m_bytes.end(), value); }
    // A linear congruential generator modulo 2^32, so a seed gives the same picture on every run.
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    void Noise(uint32_t seed)
    {
        uint32_t state = seed;
        for (BYTE& b : m_bytes) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<BYTE>(state >> 24);
        }
    }

private:
    int m_width;
    int m_height;
    std::vector<BYTE> m_bytes;
};

std::vector<PlaneView> Planes(int width)
{
    return {{0, 2, width}, {1, 4, width / 2}, {3, 4, width / 2}};
}

// Every plane filtered with its edge samples repeated outward: the median from its
// definition, the adaptive filter by the noise primitive of the current variant over a
// plane bordered here, with the filter's mask, anchor and noise level.
Frame ReferenceFilter(Frame src, int width, int height, bool median)
{
    // Starting from a copy keeps the bytes that belong to no plane. For width 9 the chroma views
    // stop after 4 samples, so byte 17 of each row stays as in the source.
    Frame out = src;
    for (const PlaneView& p : Planes(width)) {
        // Clamping the coordinates repeats the edge outward: sample(-1, 0) reads column 0 and
        // sample(p.width, 0) the last column. It reads src, not out, so planes already written
        // back can't feed later windows.
        auto sample = [&](int x, int y) {
            return src.At(std::min(std::max(x, 0), p.width - 1), std::min(std::max(y, 0), height - 1), p);
        };
        // One extra column and row on each side. For p.width 5 the step is 7 and sample (0, 0)
        // lands at index 7 * 1 + 0 + 1 = 8, the address passed to the Wiener primitive below.
        const int borderedStep = p.width + 2;
        std::vector<BYTE> bordered(static_cast<size_t>(borderedStep) * (height + 2));
        for (int y = -1; y <= height; ++y)
            for (int x = -1; x <= p.width; ++x)
                bordered[static_cast<size_t>(borderedStep) * (y + 1) + x + 1] = sample(x, y);
        std::vector<BYTE> filtered(static_cast<size_t>(p.width) * height);
        if (median) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    std::vector<BYTE> w;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i)
                            w.push_back(sample(x + i, y + j));
                    std::nth_element(w.begin(), w.begin() + 4, w.end());
                    filtered[static_cast<size_t>(p.width) * y + x] = w[4];
                }
            }
        } else {
            int size = 0;
            EXPECT_EQ(ImgWienerBufferSize(p.width, height, 2, 2, 1, &size), IMG_OK);
            std::vector<BYTE> buffer(size);
            float noise = DENOISE_NOISE_LEVEL;
            EXPECT_EQ(ImgWienerFilter8u(bordered.data() + borderedStep + 1, borderedStep, filtered.data(), p.width,
                                        p.width, height, 2, 2, 1, 1, &noise, buffer.data()),
                      IMG_OK);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < p.width; ++x)
                out.At(x, y, p) = filtered[static_cast<size_t>(p.width) * y + x];
    }
    return out;
}

// The size check comes first so the loop can't index past the reference. ASSERT leaves this helper
// only; the calling test goes on.
void ExpectMatches(const Frame& reference, const std::vector<BYTE>& actual)
{
    ASSERT_EQ(reference.Bytes().size(), actual.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ(actual[i], reference.Bytes()[i]) << "byte " << i;
}

class FilterObject : public ::testing::TestWithParam<int> {
protected:
    FilterPtr Make(int width, int height)
    {
        // The processor override must be alive while the constructor runs, as the variant is
        // expected to be set by the time it returns. That check is an EXPECT because gtest's
        // ASSERT macros don't compile in a function that returns a value.
        ScopedImgCpuid cpu(ProcessorForVariant(GetParam()));
        FilterPtr filter(new CQZ_Filter(width, height));
        EXPECT_EQ(g_imgVariant.load(), GetParam());
        return filter;
    }

    ScopedImgVariant keep{IMG_VARIANT_GENERIC};
};

TEST_P(FilterObject, BothModesFollowThePlaneByPlaneReference)
{
    const struct {
        int width, height;
    } sizes[] = {{2, 1}, {16, 3}, {37, 9}, {64, 6}, {5, 4}};
    for (const auto& size : sizes) {
        FilterPtr filter = Make(size.width, size.height);
        IQZ_Filter* object = filter.get();
        Frame src(size.width, size.height);
        src.Noise(size.width * 13 + size.height);
        // Only DENOISE_WIENER selects the adaptive filter; 2 and -1 are expected to give the
        // median. One filter object serves all four modes, so data left by one run must not reach
        // the next.
        for (int mode : {0, 1, 2, -1}) {
            SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << " mode " << mode);
            const bool median = mode != DENOISE_WIENER;
            GuardedFrame dst(2 * size.width, size.height, 2 * size.width + 6);
            ASSERT_TRUE(object->Filter(static_cast<DenoiseMode>(mode), src.Data(), src.Step(), dst.Data(),
                                       dst.Pitch()));
            ExpectMatches(ReferenceFilter(src, size.width, size.height, median), dst.Pixels());
            EXPECT_TRUE(dst.GuardsIntact());
        }
    }
}

TEST_P(FilterObject, FlatFramesPassUnchangedAndALoneBrightPixelGoes)
{
    FilterPtr filter = Make(24, 8);
    IQZ_Filter* object = filter.get();
    Frame flat(24, 8);
    flat.Fill(90);
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN}) {
        Frame out(24, 8);
        ASSERT_TRUE(object->Filter(mode, flat.Data(), flat.Step(), out.Data(), out.Step()));
        EXPECT_EQ(out.Bytes(), flat.Bytes());
    }
    Frame spot = flat;
    // Each 3x3 window over this pixel holds one 250 and eight 90s, so its median is 90 and the
    // whole frame comes out flat.
    spot.At(11, 4, Planes(24)[0]) = 250;
    Frame out(24, 8);
    ASSERT_TRUE(object->Filter(DENOISE_MEDIAN, spot.Data(), spot.Step(), out.Data(), out.Step()));
    EXPECT_EQ(out.Bytes(), flat.Bytes());
}

TEST_P(FilterObject, NullFramesGiveFalseAndWriteNothing)
{
    FilterPtr filter = Make(8, 4);
    IQZ_Filter* object = filter.get();
    Frame src(8, 4);
    GuardedFrame dst(16, 4);
    EXPECT_FALSE(object->Filter(DENOISE_MEDIAN, nullptr, 16, dst.Data(), 16));
    EXPECT_FALSE(object->Filter(DENOISE_WIENER, nullptr, 16, dst.Data(), 16));
    EXPECT_FALSE(object->Filter(DENOISE_MEDIAN, src.Data(), 16, nullptr, 16));
    EXPECT_TRUE(dst.Untouched());
}

TEST_P(FilterObject, BottomUpAndInPlaceFramesGiveTheSameResult)
{
    const int w = 21, h = 7;
    FilterPtr filter = Make(w, h);
    IQZ_Filter* object = filter.get();
    Frame src(w, h);
    src.Noise(77);
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN}) {
        Frame topDown(w, h);
        ASSERT_TRUE(object->Filter(mode, src.Data(), src.Step(), topDown.Data(), topDown.Step()));

        // Rows are stored in reverse, then passed from the last one with a negative step, so the
        // filter meets the same picture. Here the step is 42 and last is 252: picture row 0 is at
        // byte 252, row 6 at 0.
        Frame upsideDown(w, h), flippedOut(w, h);
        for (int y = 0; y < h; ++y)
            std::copy_n(src.Data() + src.Step() * y, src.Step(), upsideDown.Data() + src.Step() * (h - 1 - y));
        const int last = src.Step() * (h - 1);
        ASSERT_TRUE(object->Filter(mode, upsideDown.Data() + last, -src.Step(), flippedOut.Data() + last,
                                   -src.Step()));
        for (int y = 0; y < h; ++y)
            EXPECT_TRUE(std::equal(topDown.Data() + src.Step() * y, topDown.Data() + src.Step() * (y + 1),
                                   flippedOut.Data() + src.Step() * (h - 1 - y)))
                << "row " << y;

        // Source and destination are one buffer: the result holds only if no output byte
        // overwrites a source byte that is still to be read.
        Frame inPlace = src;
        ASSERT_TRUE(object->Filter(mode, inPlace.Data(), inPlace.Step(), inPlace.Data(), inPlace.Step()));
        EXPECT_EQ(inPlace.Bytes(), topDown.Bytes());
    }
}

// The last pixel of an odd width is filtered with the frame and keeps its chroma byte,
// whatever the planes held before.
TEST_P(FilterObject, OddWidthOutputDependsOnTheFrameAlone)
{
    const int w = 9, h = 5;
    Frame first(w, h), second(w, h);
    first.Noise(1);
    second.Noise(2);
    for (DenoiseMode mode : {DENOISE_WIENER, DENOISE_MEDIAN}) {
        // Both filters are rebuilt for each mode, so fresh has seen no earlier frame while used
        // has just processed first. The split primitive leaves the last luma sample of an odd row
        // unwritten, so that is where old data would show.
        FilterPtr used = Make(w, h);
        FilterPtr fresh = Make(w, h);
        Frame scratch(w, h), fromUsed(w, h), fromFresh(w, h);
        ASSERT_TRUE(used->Filter(mode, first.Data(), first.Step(), scratch.Data(), scratch.Step()));
        ASSERT_TRUE(used->Filter(mode, second.Data(), second.Step(), fromUsed.Data(), fromUsed.Step()));
        ASSERT_TRUE(fresh->Filter(mode, second.Data(), second.Step(), fromFresh.Data(), fromFresh.Step()));
        EXPECT_EQ(fromUsed.Bytes(), fromFresh.Bytes());
        ExpectMatches(ReferenceFilter(second, w, h, mode == DENOISE_MEDIAN), fromUsed.Bytes());
    }
}

TEST_P(FilterObject, ShowDemoReturns)
{
    FilterPtr filter = Make(4, 2);
    static_cast<IQZ_Filter*>(filter.get())->ShowDemo(-1, 12345);
}

INSTANTIATE_TEST_SUITE_P(AllVariants, FilterObject, ::testing::Range(0, int(IMG_VARIANT_COUNT)),
                         ImgVariantName);

// Gives the int thrown by the constructor, or 0 when the object was built and destroyed. An
// exception of another type passes through and fails the calling test.
int ConstructionThrow(int width, int height)
{
    try {
        CQZ_Filter filter(width, height);
    } catch (int code) {
        return code;
    }
    return 0;
}

// Allocations that fail leave nothing behind: the leak checker of the sanitizer build
// sees every buffer that was not freed.
TEST(FilterConstruction, TooSmallFramesThrowMinusOne)
{
    ScopedImgVariant keep(IMG_VARIANT_GENERIC);
    // Width 1 has no chroma sample, as 1 / 2 is 0. The last pair is not small at all: a width of
    // 2147483647 must end in the same -1.
    const int sizes[][2] = {{0, 4}, {1, 4}, {8, 0}, {-2, 4}, {8, -1}, {0x7FFFFFFF, 1}};
    for (const auto& size : sizes)
        EXPECT_EQ(ConstructionThrow(size[0], size[1]), -1) << size[0] << "x" << size[1];
}

TEST(FilterConstruction, AnyFailingAllocationFreesTheOthersAndThrowsMinusOne)
{
    ScopedImgVariant keep(IMG_VARIANT_GENERIC);
    // Eight failures that each throw and a ninth that changes nothing pin the allocations a 64x16
    // filter depends on at eight. A change that adds or drops one has to move both this bound and
    // the 9 below.
    for (int nth = 1; nth <= 8; ++nth) {
        ScopedImgAllocFailure failure(nth);
        EXPECT_EQ(ConstructionThrow(64, 16), -1) << "allocation " << nth;
    }
    ScopedImgAllocFailure ninth(9);
    EXPECT_EQ(ConstructionThrow(64, 16), 0);
}

} // namespace
