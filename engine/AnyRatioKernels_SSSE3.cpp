// The RGB24-source bilinear SCALE_ANY kernels with SSSE3. Each source row is blended
// horizontally once: eight channel sums a register, by pshufb gathers and pmaddubsw on
// samples offset by -128, which gives each unrounded sum offset by -32768 as a signed word
// (the two weights of a sum add up to 256 and each fits a byte: a weight of 256 is its
// sample taken twice, 255 + 1). Then each destination row blends the sums of its two source
// rows with pmaddwd: the 2-D product sum less 2^23, whose arithmetic shift by 16 is the
// byte less 128. Columns first and rows second is the same product sum as the 2-D formula,
// so the bytes are the scalar kernels'. The gathers are planned once per call; without
// memory for the plan the SSE2 kernels run instead.
#include <tmmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/AlignedAlloc.h"
#include "engine/AnyRatioKernels.h"
#include "engine/AnyRatioKernelsRows.h"
#include "engine/ByteWeightPairs.h"
#include "kernels/rgb/Rgb24PixelSteps_Ssse3.h"

namespace {

const int kPixelBytes = 3;
const int kLanes = 8;      // channel sums a register
const int kLoadBytes = 16; // source bytes a load
const int kRowStep = 48;   // channels blended vertically at a time: 16 pixels
const int kSumOffset = 32768;

// Channel q of the destination row: its column's sample and the one after (the last column
// repeated), weighted by the column fraction.
LaneSamples SamplesOf(const CQZ_Scale& engine, int q)
{
    const int x = q / kPixelBytes, channel = q % kPixelBytes;
    const int c = engine.m_colIndex[x];
    const int next = c + 1 < engine.m_srcWidth ? c + 1 : c;
    const int s = kPixelBytes * c + channel, s1 = kPixelBytes * next + channel;
    const int h = engine.m_colFrac[x];
    return ByteWeightPair(s, s1, 256 - h, h);
}

// Eight channel sums: the bytes of up to two loads placed by pshufb, or the scalar sums
// where two loads do not hold them.
struct LaneGroup {
    __m128i masks[2];
    __m128i weights;
    int starts[2];
    int loads; // 0: scalar
};

// The mask that takes from the load at start the samples that lie in it.
__m128i MaskFor(const LaneSamples* lanes, int start)
{
    alignas(16) signed char bytes[16];
    for (int i = 0; i < kLanes; ++i) {
        const int offsets[2] = {lanes[i].first - start, lanes[i].next - start};
        for (int k = 0; k < 2; ++k)
            bytes[2 * i + k] = offsets[k] >= 0 && offsets[k] < kLoadBytes ? static_cast<signed char>(offsets[k]) : -1;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

LaneGroup PlanLanes(const LaneSamples* lanes, int rowBytes)
{
    LaneGroup group = {};
    int low = lanes[0].first, high = lanes[0].next;
    alignas(16) BYTE weights[16];
    for (int i = 0; i < kLanes; ++i) {
        low = std::min(low, lanes[i].first);
        high = std::max(high, lanes[i].next);
        weights[2 * i] = static_cast<BYTE>(lanes[i].firstWeight);
        weights[2 * i + 1] = static_cast<BYTE>(lanes[i].nextWeight);
    }
    group.weights = _mm_load_si128(reinterpret_cast<const __m128i*>(weights));
    if (rowBytes < kLoadBytes)
        return group;
    group.starts[0] = std::min(low, rowBytes - kLoadBytes);
    group.starts[1] = std::min(std::max(high - (kLoadBytes - 1), group.starts[0]), rowBytes - kLoadBytes);
    for (int i = 0; i < kLanes; ++i) {
        for (int s : {lanes[i].first, lanes[i].next}) {
            const bool inFirst = s - group.starts[0] < kLoadBytes, inSecond = s >= group.starts[1];
            if (!inFirst && !inSecond)
                return group;
        }
    }
    group.loads = high - group.starts[0] < kLoadBytes ? 1 : 2;
    group.masks[0] = MaskFor(lanes, group.starts[0]);
    group.masks[1] = MaskFor(lanes, group.starts[1]);
    return group;
}

inline int16_t ScalarSum(const BYTE* row, const LaneSamples& lane)
{
    return static_cast<int16_t>(row[lane.first] * lane.firstWeight + row[lane.next] * lane.nextWeight - kSumOffset);
}

// The plan of one call and the sums of the last two source rows met, on the heap.
class ColumnSums {
public:
    explicit ColumnSums(const CQZ_Scale& engine)
        : m_channels(kPixelBytes * engine.m_dstWidth),
          m_groups((m_channels + kLanes - 1) / kLanes),
          m_stride((m_channels + kRowStep - 1) / kRowStep * kRowStep),
          m_plan(static_cast<LaneGroup*>(AlignedAlloc(sizeof(LaneGroup) * m_groups, 16))),
          m_lanes(static_cast<LaneSamples*>(AlignedAlloc(sizeof(LaneSamples) * kLanes * m_groups, 16))),
          m_sums(static_cast<int16_t*>(AlignedAlloc(sizeof(int16_t) * 2 * m_stride, 16))),
          m_rows{nullptr, nullptr},
          m_oneLoadEach(false)
    {
        if (!Ready())
            return;
        std::memset(m_sums, 0, sizeof(int16_t) * 2 * m_stride);
        const int rowBytes = kPixelBytes * engine.m_srcWidth;
        for (int q = 0; q < kLanes * m_groups; ++q)
            m_lanes[q] = SamplesOf(engine, std::min(q, m_channels - 1));
        m_oneLoadEach = true;
        for (int g = 0; g < m_groups; ++g) {
            m_plan[g] = PlanLanes(m_lanes + kLanes * g, rowBytes);
            m_oneLoadEach &= m_plan[g].loads == 1;
        }
    }

    ~ColumnSums()
    {
        AlignedFree(m_plan);
        AlignedFree(m_lanes);
        AlignedFree(m_sums);
    }

    ColumnSums(const ColumnSums&) = delete;
    ColumnSums& operator=(const ColumnSums&) = delete;

    bool Ready() const { return m_plan && m_lanes && m_sums; }

    // The sums of row, blended unless they are in hand; the sums of keep stay.
    const int16_t* Of(const BYTE* row, const BYTE* keep)
    {
        for (int i = 0; i < 2; ++i) {
            if (m_rows[i] == row)
                return m_sums + m_stride * i;
        }
        const int slot = m_rows[0] == keep ? 1 : 0;
        Blend(row, m_sums + m_stride * slot);
        m_rows[slot] = row;
        return m_sums + m_stride * slot;
    }

private:
    void Blend(const BYTE* row, int16_t* out) const
    {
        if (m_oneLoadEach) {
            for (int g = 0; g < m_groups; ++g, out += kLanes)
                StoreSums(out, m_plan[g], Gather(row, m_plan[g], 0));
            return;
        }
        for (int g = 0; g < m_groups; ++g, out += kLanes) {
            const LaneGroup& group = m_plan[g];
            if (group.loads == 0) {
                for (int i = 0; i < kLanes; ++i)
                    out[i] = ScalarSum(row, m_lanes[kLanes * g + i]);
                continue;
            }
            __m128i samples = Gather(row, group, 0);
            if (group.loads == 2)
                samples = _mm_or_si128(samples, Gather(row, group, 1));
            StoreSums(out, group, samples);
        }
    }

    static KERNEL_INLINE __m128i Gather(const BYTE* row, const LaneGroup& group, int load)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + group.starts[load]));
        return _mm_shuffle_epi8(bytes, group.masks[load]);
    }

    static KERNEL_INLINE void StoreSums(int16_t* out, const LaneGroup& group, __m128i samples)
    {
        const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
        _mm_store_si128(reinterpret_cast<__m128i*>(out),
                        _mm_maddubs_epi16(group.weights, _mm_xor_si128(samples, signFlip)));
    }

    int m_channels;
    int m_groups;
    int m_stride;
    LaneGroup* m_plan;
    LaneSamples* m_lanes;
    int16_t* m_sums;
    const BYTE* m_rows[2];
    bool m_oneLoadEach;
};

// Sixteen bytes of a destination row from the sums of its two source rows.
struct BlendTwoRows {
    const int16_t* upper;
    const int16_t* lower;
    __m128i weights;

    BlendTwoRows(const int16_t* upperSums, const int16_t* lowerSums, int weight)
        : upper(upperSums), lower(lowerSums), weights(_mm_set1_epi32((256 - weight) | weight << 16))
    {
    }

    KERNEL_INLINE __m128i operator()(int i) const
    {
        __m128i words[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(upper + i + 8 * half));
            const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(lower + i + 8 * half));
            words[half] = _mm_packs_epi32(_mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), 16),
                                          _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), 16));
        }
        return _mm_packs_epi16(words[0], words[1]);
    }
};

// A row weight of 0: the upper row's sums x 256, shifted by 16, are the sums shifted by 8.
struct TakeUpperRow {
    const int16_t* upper;

    KERNEL_INLINE __m128i operator()(int i) const
    {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(upper + i + 8));
        return _mm_packs_epi16(_mm_srai_epi16(a, 8), _mm_srai_epi16(b, 8));
    }
};

// 16 pixels, B, G, R, in three registers, from the bytes less 128 that rows(i) gives for the
// 16 channels from i.
struct Rgb24Block {
    __m128i bytes[3];
};

template <class Rows>
KERNEL_INLINE Rgb24Block BlendRowBlock(const Rows& rows, int first)
{
    const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
    Rgb24Block block;
    for (int i = 0; i < 3; ++i)
        block.bytes[i] = _mm_xor_si128(rows(first + 16 * i), signFlip);
    return block;
}

const int kBlockPixels = kRowStep / kPixelBytes;

// RGB24 destination: the three registers as they are.
struct Rgb24BlockStores {
    static const int kBytesPerPixel = 3;
    static void Store(BYTE* out, const Rgb24Block& block)
    {
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), block.bytes[i]);
    }
    static void StorePixels(BYTE* out, const BYTE* bgr, int count) { std::memcpy(out, bgr, kPixelBytes * count); }
};

// RGB32 and RGB565 destinations: the block as two steps of the 1:1 writer.
template <class Steps>
struct StepBlockStores {
    static const int kBytesPerPixel = Steps::kBytesPerPixel;
    static void Store(BYTE* out, const Rgb24Block& block)
    {
        const __m128i* b = block.bytes;
        Steps::StoreStep(out, Rgb24Runs{b[0], _mm_alignr_epi8(b[1], b[0], 8)});
        Steps::StoreStep(out + kBytesPerPixel * kRgb24StepPixels, Rgb24Runs{_mm_alignr_epi8(b[2], b[1], 8), b[2]});
    }
    static void StorePixels(BYTE* out, const BYTE* bgr, int count)
    {
        for (int x = 0; x < count; ++x, bgr += kPixelBytes)
            Steps::Store(out + kBytesPerPixel * x, bgr[0], bgr[1], bgr[2]);
    }
};

// One destination row: whole blocks of 16 pixels, then the rest through a block on the stack.
template <class Stores, class Rows>
void StoreRow(const Rows& rows, int width, BYTE* out)
{
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels)
        Stores::Store(out + Stores::kBytesPerPixel * x, BlendRowBlock(rows, kPixelBytes * x));
    if (x < width) {
        alignas(16) BYTE rest[kRowStep];
        Rgb24BlockStores::Store(rest, BlendRowBlock(rows, kPixelBytes * x));
        Stores::StorePixels(out + Stores::kBytesPerPixel * x, rest, width - x);
    }
}

template <class Stores>
bool ResampleRgb24(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height, int dstPitch)
{
    if (!HasGeometry(engine))
        return true;
    ColumnSums sums(engine);
    if (!sums.Ready())
        return false;
    const SourceRows rows(engine, src, srcPitch, height, kPixelBytes);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, engine.m_dstWidth, Stores::kBytesPerPixel);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const RowPair pair = rows[j];
        BYTE* out = dst + outPitch * j;
        if (pair.weight == 0) {
            StoreRow<Stores>(TakeUpperRow{sums.Of(pair.upper, pair.lower)}, engine.m_dstWidth, out);
            continue;
        }
        const int16_t* upper = sums.Of(pair.upper, pair.lower);
        const int16_t* lower = sums.Of(pair.lower, pair.upper);
        StoreRow<Stores>(BlendTwoRows(upper, lower, pair.weight), engine.m_dstWidth, out);
    }
    return true;
}

} // namespace

void Rgb24ToRgb24_Any_SSSE3(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                            int height, int dstPitch)
{
    if (!ResampleRgb24<Rgb24BlockStores>(engine, src, srcPitch, dst, height, dstPitch))
        Rgb24ToRgb24_Any_SSE2(engine, src, srcPitch, dst, width, height, dstPitch);
}

void Rgb24ToRgb32_Any_SSSE3(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                            int height, int dstPitch)
{
    if (!ResampleRgb24<StepBlockStores<Rgb32Steps>>(engine, src, srcPitch, dst, height, dstPitch))
        Rgb24ToRgb32_Any_SSE2(engine, src, srcPitch, dst, width, height, dstPitch);
}

void Rgb24ToRgb565_Any_SSSE3(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                             int height, int dstPitch)
{
    if (!ResampleRgb24<StepBlockStores<Rgb565Steps>>(engine, src, srcPitch, dst, height, dstPitch))
        Rgb24ToRgb565_Any_SSE2(engine, src, srcPitch, dst, width, height, dstPitch);
}
