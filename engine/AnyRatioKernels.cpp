#include "engine/AnyRatioKernels.h"

#include <initializer_list>

#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"

namespace {

// One bilinear sample: column weight h between offsets s and s1, row weight v between
// rows r0 and r1; the weights sum to 65536.
inline int Bilinear(const BYTE* r0, const BYTE* r1, int s, int s1, int h, int v)
{
    const int top = r0[s] * (256 - h) + r0[s1] * h;
    const int bottom = r1[s] * (256 - h) + r1[s1] * h;
    return (top * (256 - v) + bottom * v) >> 16;
}

// The two source rows of each destination row, walked bottom-up for a negative height.
struct RowPair {
    const BYTE* upper;
    const BYTE* lower;
    int weight;
};

class SourceRows {
public:
    SourceRows(const CQZ_Scale& engine, const BYTE* src, int srcPitch, int height, int bytesPerPixel)
        : m_engine(engine),
          m_walk(WalkSource(src, ResolvePitch(srcPitch, engine.m_srcWidth, bytesPerPixel),
                            height < 0 ? -engine.m_srcHeight : engine.m_srcHeight, 1))
    {
    }

    RowPair operator[](int j) const
    {
        const int r = m_engine.m_rowIndex[j];
        const int r1 = r + 1 <= m_engine.m_srcHeight - 1 ? r + 1 : r;
        return RowPair{SourceRow(m_walk, r), SourceRow(m_walk, r1), m_engine.m_rowFrac[j]};
    }

private:
    const CQZ_Scale& m_engine;
    SourceWalk m_walk;
};

bool HasGeometry(const CQZ_Scale& engine)
{
    return engine.m_dstWidth > 0 && engine.m_dstHeight > 0;
}

// Calls store(out, b, g, r) for every destination pixel of an RGB24 source.
template <typename Store>
void ResampleRgb24(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height, int dstPitch,
                   int dstBytesPerPixel, Store store)
{
    if (!HasGeometry(engine))
        return;
    const SourceRows rows(engine, src, srcPitch, height, 3);
    const int lastColumn = engine.m_srcWidth - 1;
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, engine.m_dstWidth, dstBytesPerPixel);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const RowPair pair = rows[j];
        BYTE* out = dst + outPitch * j;
        for (int k = 0; k < engine.m_dstWidth; ++k) {
            const int c = engine.m_colIndex[k];
            const int h = engine.m_colFrac[k];
            const int s = 3 * c;
            const int s1 = c < lastColumn ? s + 3 : s;
            store(out + dstBytesPerPixel * k, Bilinear(pair.upper, pair.lower, s, s1, h, pair.weight),
                  Bilinear(pair.upper, pair.lower, s + 1, s1 + 1, h, pair.weight),
                  Bilinear(pair.upper, pair.lower, s + 2, s1 + 2, h, pair.weight));
        }
    }
}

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

// One pass over every row of a YUY2 destination: columns(rows, out) writes one row.
template <typename Columns>
void ResampleYuy2Pass(const CQZ_Scale& engine, const SourceRows& rows, BYTE* dst, ptrdiff_t outPitch,
                      Columns columns)
{
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        const RowPair pair = rows[j];
        columns(pair, dst + outPitch * j);
    }
}

} // namespace

void Yuy2ToYuy2_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                    int dstPitch)
{
    if (!HasGeometry(engine))
        return;
    const SourceRows rows(engine, src, srcPitch, height, 2);
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, engine.m_dstWidth, 2);
    const int dstWidth = engine.m_dstWidth;
    const int rowBytes = 2 * engine.m_srcWidth;
    const int* colIndex = engine.m_colIndex;
    const int* colFrac = engine.m_colFrac;

    ResampleYuy2Pass(engine, rows, dst, outPitch, [&](const RowPair& pair, BYTE* out) {
        for (int k = 0; k < dstWidth; ++k) {
            const int s = 2 * colIndex[k];
            const int s1 = s + 2 < rowBytes ? s + 2 : s;
            out[2 * k] = static_cast<BYTE>(Bilinear(pair.upper, pair.lower, s, s1, colFrac[k], pair.weight));
        }
    });
    // Chroma of each destination pair from the source pair of its first pixel and the
    // pair after; the V byte of a half pair at the end of the row is not written.
    for (int offset : {kUOffset, kVOffset}) {
        const int columns = offset == kVOffset ? dstWidth - 1 : dstWidth;
        ResampleYuy2Pass(engine, rows, dst, outPitch, [&](const RowPair& pair, BYTE* out) {
            for (int k = 0; k < columns; k += 2) {
                const int s = ChromaOffset(colIndex[k], offset, rowBytes);
                const int s1 = s + 4 < rowBytes ? s + 4 : s;
                out[2 * k + offset] =
                    static_cast<BYTE>(Bilinear(pair.upper, pair.lower, s, s1, colFrac[k], pair.weight));
            }
        });
    }
}

void Rgb24ToRgb24_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                      int dstPitch)
{
    ResampleRgb24(engine, src, srcPitch, dst, height, dstPitch, 3, [](BYTE* out, int b, int g, int r) {
        out[0] = static_cast<BYTE>(b);
        out[1] = static_cast<BYTE>(g);
        out[2] = static_cast<BYTE>(r);
    });
}

void Rgb24ToRgb32_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                      int dstPitch)
{
    ResampleRgb24(engine, src, srcPitch, dst, height, dstPitch, 4, [](BYTE* out, int b, int g, int r) {
        out[0] = static_cast<BYTE>(b);
        out[1] = static_cast<BYTE>(g);
        out[2] = static_cast<BYTE>(r);
        out[3] = 0;
    });
}

void Rgb24ToRgb565_Any(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int, int height,
                       int dstPitch)
{
    ResampleRgb24(engine, src, srcPitch, dst, height, dstPitch, 2, [](BYTE* out, int b, int g, int r) {
        const int word = ((r & 0xf8) << 8) | ((g & 0xfc) << 3) | (b >> 3);
        out[0] = static_cast<BYTE>(word);
        out[1] = static_cast<BYTE>(word >> 8);
    });
}
