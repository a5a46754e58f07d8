// Yuy2ToYuy2_Any_SSSE3: the arithmetic of Yuy2ToYuy2_Any_MMX on one YUY2-ordered line.
// The vertical pass blends 16 source bytes a step with pmaddubsw on samples offset by
// -128, rounds, and keeps the line offset by -128. The horizontal pass makes two pairs per
// pshufb gather of one 16-byte load of that line and pmaddubsw with the pair table's
// weights (a weight of 256 is its sample taken twice, 255 + 1). The gathers are planned
// once per call; without memory for the plan the MMX kernel runs instead.
#include <tmmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/AlignedAlloc.h"
#include "engine/AnyRatioKernels.h"
#include "engine/ByteWeightPairs.h"
#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"
#include "engine/Resampler.h"
#include "kernels/KernelShape.h"

namespace {

const int kLoadBytes = 16;
const int kHalfBytes = 8;   // destination bytes a gather: two pairs
const int kGroupBytes = 16; // destination bytes a store: four pairs
const int kLineSlack = 32;  // the edge copies and a whole load past the last source byte

// One destination byte: two bytes of the line and their pair-table weights.
LaneSamples SamplesOf(int first, int next, int32_t packedWeights)
{
    return ByteWeightPair(first, next, packedWeights & 0xffff, packedWeights >> 16);
}

// Y0, U, Y1, V of a pair as line bytes: luma i at 2i, chroma k at 2k + 1.
void PairLanes(const ResamplePair& e, LaneSamples* lanes)
{
    const int u = 4 * (e.evenIndex >> 1) + 1;
    lanes[0] = SamplesOf(2 * e.evenIndex, 2 * e.evenIndex + 2, e.evenLuma);
    lanes[1] = SamplesOf(u, u + 4, e.uWeights);
    lanes[2] = SamplesOf(2 * e.oddIndex, 2 * e.oddIndex + 2, e.oddLuma);
    lanes[3] = SamplesOf(u + 2, u + 6, e.vWeights);
}

// Eight destination bytes from one load at start, or from scalar sums where it cannot hold them.
struct HalfPlan {
    __m128i mask;
    __m128i weights;
    int start;
    bool gathered;
};

HalfPlan PlanHalf(const LaneSamples* lanes)
{
    HalfPlan plan = {};
    alignas(16) BYTE weights[16];
    alignas(16) signed char mask[16];
    int low = lanes[0].first, high = lanes[0].first;
    for (int i = 0; i < kHalfBytes; ++i) {
        low = std::min({low, lanes[i].first, lanes[i].next});
        high = std::max({high, lanes[i].first, lanes[i].next});
        weights[2 * i] = static_cast<BYTE>(lanes[i].firstWeight);
        weights[2 * i + 1] = static_cast<BYTE>(lanes[i].nextWeight);
    }
    plan.weights = _mm_load_si128(reinterpret_cast<const __m128i*>(weights));
    plan.start = low;
    plan.gathered = high - low < kLoadBytes;
    for (int i = 0; i < kHalfBytes; ++i) {
        mask[2 * i] = static_cast<signed char>((lanes[i].first - low) & 15);
        mask[2 * i + 1] = static_cast<signed char>((lanes[i].next - low) & 15);
    }
    plan.mask = _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
    return plan;
}

inline int SignedSample(const BYTE* line, int i)
{
    return static_cast<signed char>(line[i]);
}

inline BYTE Biased(int value)
{
    return static_cast<BYTE>(value ^ 0x80);
}

// The plan of one call and its line, on the heap.
class Yuy2Line {
public:
    explicit Yuy2Line(const CQZ_Scale& engine)
        : m_srcBytes(2 * engine.m_srcWidth),
          m_pairs(engine.m_dstWidth / 2),
          m_halves((m_pairs + 3) / 4 * 2),
          m_plan(static_cast<HalfPlan*>(AlignedAlloc(sizeof(HalfPlan) * m_halves, 16))),
          m_lanes(static_cast<LaneSamples*>(AlignedAlloc(sizeof(LaneSamples) * kHalfBytes * m_halves, 16))),
          m_line(static_cast<BYTE*>(AlignedAlloc(m_srcBytes + kLineSlack, 16)))
    {
        if (!Ready())
            return;
        std::memset(m_line, 0x80, m_srcBytes + kLineSlack);
        const ResamplePair* table = reinterpret_cast<const ResamplePair*>(engine.m_pairTable);
        for (int p = 0; p < 2 * m_halves; ++p)
            PairLanes(table[std::min(p, m_pairs - 1)], m_lanes + 4 * p);
        for (int h = 0; h < m_halves; ++h)
            m_plan[h] = PlanHalf(m_lanes + kHalfBytes * h);
    }

    ~Yuy2Line()
    {
        AlignedFree(m_plan);
        AlignedFree(m_lanes);
        AlignedFree(m_line);
    }

    Yuy2Line(const Yuy2Line&) = delete;
    Yuy2Line& operator=(const Yuy2Line&) = delete;

    bool Ready() const { return m_plan && m_lanes && m_line; }

    // (a x (256 - weight) + b x weight + 128) >> 8 for each byte, less 128.
    void BlendRows(const BYTE* a, const BYTE* b, int weight)
    {
        int off = 0;
        if (weight == 0 || a == b) {
            const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
            for (; off + kLoadBytes <= m_srcBytes; off += kLoadBytes)
                _mm_store_si128(reinterpret_cast<__m128i*>(m_line + off),
                                _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + off)), signFlip));
        } else {
            off = BlendRowsSsse3(a, b, weight);
        }
        for (; off < m_srcBytes; ++off)
            m_line[off] = Biased((a[off] * (256 - weight) + b[off] * weight + 128) >> 8);
        CopyEdgeChroma();
    }

    void ResampleRow(BYTE* out) const
    {
        const int bytes = 4 * m_pairs;
        int q = 0;
        for (; q + kGroupBytes <= bytes; q += kGroupBytes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + q), Group(q));
        if (q < bytes) {
            alignas(16) BYTE rest[kGroupBytes];
            _mm_store_si128(reinterpret_cast<__m128i*>(rest), Group(q));
            std::memcpy(out + q, rest, bytes - q);
        }
    }

private:
    int BlendRowsSsse3(const BYTE* a, const BYTE* b, int weight)
    {
        const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i rounding = _mm_set1_epi16(128);
        const __m128i weights = _mm_set1_epi16(static_cast<short>((256 - weight) | weight << 8));
        int off = 0;
        for (; off + kLoadBytes <= m_srcBytes; off += kLoadBytes) {
            const __m128i rowA = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + off)), signFlip);
            const __m128i rowB = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + off)), signFlip);
            const __m128i low = _mm_maddubs_epi16(weights, _mm_unpacklo_epi8(rowA, rowB));
            const __m128i high = _mm_maddubs_epi16(weights, _mm_unpackhi_epi8(rowA, rowB));
            _mm_store_si128(reinterpret_cast<__m128i*>(m_line + off),
                            _mm_packs_epi16(_mm_srai_epi16(_mm_add_epi16(low, rounding), 8),
                                            _mm_srai_epi16(_mm_add_epi16(high, rounding), 8)));
        }
        return off;
    }

    // A half pair that ends a row of odd width takes the V of the pair before it (a
    // one-pixel row, its U); the pair after the last is the last pair again.
    void CopyEdgeChroma()
    {
        const int width = m_srcBytes / 2;
        BYTE* chroma = m_line + 1;
        if (width & 1)
            chroma[2 * width] = chroma[2 * (width >= 3 ? width - 2 : width - 1)];
        const int end = (width + 1) & ~1;
        chroma[2 * end] = chroma[2 * (end - 2)];
        chroma[2 * end + 2] = chroma[2 * (end - 1)];
    }

    // The eight destination bytes of half h, less 128, as words.
    KERNEL_INLINE __m128i HalfWords(int h) const
    {
        const HalfPlan& plan = m_plan[h];
        if (!plan.gathered)
            return ScalarHalf(h);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_line + plan.start));
        const __m128i sums = _mm_maddubs_epi16(plan.weights, _mm_shuffle_epi8(bytes, plan.mask));
        return _mm_srai_epi16(_mm_add_epi16(sums, _mm_set1_epi16(128)), 8);
    }

    __m128i ScalarHalf(int h) const
    {
        alignas(16) int16_t words[kHalfBytes];
        const LaneSamples* lanes = m_lanes + kHalfBytes * h;
        for (int i = 0; i < kHalfBytes; ++i) {
            const LaneSamples& lane = lanes[i];
            const int sum = SignedSample(m_line, lane.first) * lane.firstWeight
                + SignedSample(m_line, lane.next) * lane.nextWeight;
            words[i] = static_cast<int16_t>((sum + 128) >> 8);
        }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(words));
    }

    KERNEL_INLINE __m128i Group(int q) const
    {
        const int h = q / kHalfBytes;
        const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
        return _mm_xor_si128(_mm_packs_epi16(HalfWords(h), HalfWords(h + 1)), signFlip);
    }

    int m_srcBytes;
    int m_pairs;
    int m_halves;
    HalfPlan* m_plan;
    LaneSamples* m_lanes;
    BYTE* m_line;
};

} // namespace

void Yuy2ToYuy2_Any_SSSE3(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                          int dstPitch)
{
    const int pairs = engine.m_dstWidth / 2;
    const int rows = engine.m_dstHeight;
    if (pairs <= 0 || rows <= 0)
        return;
    Yuy2Line line(engine);
    if (!line.Ready()) {
        Yuy2ToYuy2_Any_MMX(engine, src, srcPitch, dst, width, height, dstPitch);
        return;
    }
    const int srcHeight = engine.m_srcHeight;
    const SourceWalk walk =
        WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, 2), height < 0 ? -srcHeight : srcHeight, 1);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, engine.m_dstWidth, 2);
    for (int j = 0; j < rows; ++j) {
        const int r = engine.m_simdRowIndex[j];
        const bool blendBelow = j < rows - 1 && r + 1 < srcHeight;
        const BYTE* upper = SourceRow(walk, r);
        line.BlendRows(upper, blendBelow ? SourceRow(walk, r + 1) : upper, engine.m_simdRowFrac[j]);
        line.ResampleRow(dst + outPitch * j);
    }
}
