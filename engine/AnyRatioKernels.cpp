#include "engine/AnyRatioKernels.h"

#include <algorithm>
#include <cstdint>

#include "engine/AnyRatioKernelsRows.h"
#include "engine/CQZ_Scale.h"

namespace {

// Vertical blends of count source bytes.
struct BlendRows {
    void operator()(const BYTE* upper, const BYTE* lower, int weight, int count, uint16_t* out) const
    {
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<uint16_t>(upper[i] * (256 - weight) + lower[i] * weight);
    }
};

// The horizontal blend of two vertical blends, column weight h; the weights sum to 65536.
inline int BlendColumns(int left, int right, int h)
{
    return (left * (256 - h) + right * h) >> 16;
}

// Blends each channel's columns and hands B, G and R to Pack.
template <typename Pack>
struct ScalarPixels {
    static const int kBytesPerPixel = Pack::kBytesPerPixel;

    void Store(BYTE* out, const uint16_t* blends, int h) const
    {
        Pack::Store(out, BlendColumns(blends[0], blends[3], h), BlendColumns(blends[1], blends[4], h),
                    BlendColumns(blends[2], blends[5], h));
    }
    static const int kGroup = 1;
    void StoreGroup(BYTE* out, const uint16_t* values, int first, const int* columns, const int* weights) const
    {
        Store(out, values + (3 * columns[0] - first), weights[0]);
    }
    void StoreLast(BYTE* out, const uint16_t* blends, int h) const { Store(out, blends, h); }
};

struct PackRgb24 {
    static const int kBytesPerPixel = 3;
    static void Store(BYTE* out, int b, int g, int r)
    {
        out[0] = static_cast<BYTE>(b);
        out[1] = static_cast<BYTE>(g);
        out[2] = static_cast<BYTE>(r);
    }
};

struct PackRgb32 {
    static const int kBytesPerPixel = 4;
    static void Store(BYTE* out, int b, int g, int r)
    {
        PackRgb24::Store(out, b, g, r);
        out[3] = 0;
    }
};

struct PackRgb565 {
    static const int kBytesPerPixel = 2;
    static void Store(BYTE* out, int b, int g, int r)
    {
        const int word = ((r & 0xf8) << 8) | ((g & 0xfc) << 3) | (b >> 3);
        out[0] = static_cast<BYTE>(word);
        out[1] = static_cast<BYTE>(word >> 8);
    }
};

const int kUOffset = 1;
const int kVOffset = 3;

// Byte offset of a chroma sample of the pair that holds pixel c. The half pair that ends
// a row of odd width holds no V; it takes the V of the pair before (a one-pixel row, its U).
int ChromaOffset(int c, int channelOffset, int rowBytes)
{
    int s = 2 * (c & ~1) + channelOffset;
    if (s >= rowBytes)
        s -= 4;
    return s >= 0 ? s : kUOffset;
}

} // namespace

// Chroma of each destination pair from the source pair of its first pixel and the pair
// after; the V byte of a half pair at the end of the row is not written.
void Yuy2ToYuy2_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                    int dstPitch)
{
    if (!HasGeometry(engine))
        return;
    const SourceRows rows(engine, src, srcPitch, height, 2);
    const int dstWidth = engine.m_dstWidth;
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, 2);
    const int rowBytes = 2 * engine.m_srcWidth;
    RowBlendWindow<BlendRows> window(rowBytes, 0);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        window.Start(rows[j]);
        BYTE* out = dst + outPitch * j;
        for (int k = 0; k < dstWidth; ++k) {
            const int c = engine.m_colIndex[k];
            const int h = engine.m_colFrac[k];
            const int s = 2 * c;
            const int s1 = s + 2 < rowBytes ? s + 2 : s;
            int first = s, last = s1;
            int chroma[2][2] = {};
            const int chromaBytes = k % 2 ? 0 : (k + 1 < dstWidth ? 2 : 1);
            for (int i = 0; i < chromaBytes; ++i) {
                const int cs = ChromaOffset(c, i ? kVOffset : kUOffset, rowBytes);
                chroma[i][0] = cs;
                chroma[i][1] = cs + 4 < rowBytes ? cs + 4 : cs;
                first = std::min(first, cs);
                last = std::max(last, chroma[i][1]);
            }
            const uint16_t* blends = window.Cover(first, last);
            out[2 * k] = static_cast<BYTE>(BlendColumns(blends[s - first], blends[s1 - first], h));
            for (int i = 0; i < chromaBytes; ++i)
                out[2 * k + (i ? kVOffset : kUOffset)] = static_cast<BYTE>(
                    BlendColumns(blends[chroma[i][0] - first], blends[chroma[i][1] - first], h));
        }
    }
}

void Rgb24ToRgb24_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                      int dstPitch)
{
    WalkRgb24<BlendRows>(engine, src, srcPitch, dst, height, dstPitch, ScalarPixels<PackRgb24>());
}

void Rgb24ToRgb32_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                      int dstPitch)
{
    WalkRgb24<BlendRows>(engine, src, srcPitch, dst, height, dstPitch, ScalarPixels<PackRgb32>());
}

void Rgb24ToRgb565_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                       int dstPitch)
{
    WalkRgb24<BlendRows>(engine, src, srcPitch, dst, height, dstPitch, ScalarPixels<PackRgb565>());
}
