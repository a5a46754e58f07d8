// The walk of the bilinear SCALE_ANY kernels: for each destination row, the two source
// rows blended vertically once (unrounded 16-bit sums r0 x (256 - v) + r1 x v, at most
// 65280), a window of the row at a time; then the horizontal pass over the blended row.
// Blending rows first and columns second gives the same product sum as the 2-D formula.
#ifndef NEMBRILL_ENGINE_ANYRATIOKERNELSROWS_H
#define NEMBRILL_ENGINE_ANYRATIOKERNELSROWS_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/CQZ_Scale.h"
#include "engine/KernelSupport.h"

namespace {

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

inline bool HasGeometry(const CQZ_Scale& engine)
{
    return engine.m_dstWidth > 0 && engine.m_dstHeight > 0;
}

const int kBlendWindow = 1024;    // source bytes blended at a time
const int kBlendWindowSpare = 8;  // values a 128-bit load may read past the window

// Blends of the current row pair over a window of source bytes; a byte outside the window
// moves it. Fill(upper, lower, weight, count, out) writes count blends.
template <typename Fill>
class RowBlendWindow {
public:
    explicit RowBlendWindow(int rowBytes) : m_rowBytes(rowBytes), m_first(0), m_end(0)
    {
        std::memset(m_values, 0, sizeof m_values);
    }

    void Start(const RowPair& pair)
    {
        m_pair = pair;
        m_first = 0;
        m_end = 0;
    }

    // The blends of source bytes first..last, from first.
    const uint16_t* Cover(int first, int last)
    {
        if (first < m_first || last >= m_end)
            MoveTo(first);
        return m_values + (first - m_first);
    }

    // Blends the window that starts at source byte first.
    void MoveTo(int first)
    {
        m_first = first;
        m_end = std::min(m_rowBytes, first + kBlendWindow);
        Fill()(m_pair.upper + first, m_pair.lower + first, m_pair.weight, m_end - first, m_values);
    }

    int First() const { return m_first; }
    int End() const { return m_end; }
    const uint16_t* Values() const { return m_values; }

private:
    alignas(16) uint16_t m_values[kBlendWindow + kBlendWindowSpare];
    RowPair m_pair;
    int m_rowBytes;
    int m_first;
    int m_end;
};

// For every destination pixel of an RGB24 source, calls writer.Store(out, blends, next, h)
// (StorePair for two neighbours, StoreLast for the last pixel of a row): blends holds the vertical blends of the
// pixel's source column from its B, next is 3 (the column after) or 0 (the last column),
// h the column weight. The pixels whose columns the window holds run without checks.
template <typename Fill, typename Writer>
void WalkRgb24(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int height, int dstPitch,
               Writer writer)
{
    if (!HasGeometry(engine))
        return;
    const SourceRows rows(engine, src, srcPitch, height, 3);
    const int lastColumn = engine.m_srcWidth - 1;
    const int dstWidth = engine.m_dstWidth;
    const int* colIndex = engine.m_colIndex;
    const int* colFrac = engine.m_colFrac;
    const ptrdiff_t outPitch = ResolvePitch(dstPitch, dstWidth, Writer::kBytesPerPixel);
    RowBlendWindow<Fill> window(3 * engine.m_srcWidth);
    for (int j = 0; j < engine.m_dstHeight; ++j) {
        window.Start(rows[j]);
        BYTE* out = dst + outPitch * j;
        int k = 0;
        while (k < dstWidth) {
            window.MoveTo(3 * colIndex[k]);
            const uint16_t* values = window.Values();
            const int first = window.First();
            const int end = window.End();
            auto next = [&](int c) { return c < lastColumn ? 3 : 0; };
            for (; k + 1 < dstWidth - 1; k += 2) {
                const int c0 = colIndex[k], c1 = colIndex[k + 1];
                if (3 * c1 + next(c1) + 2 >= end)
                    break;
                writer.StorePair(out + Writer::kBytesPerPixel * k, values + (3 * c0 - first), next(c0), colFrac[k],
                                 values + (3 * c1 - first), next(c1), colFrac[k + 1]);
            }
            for (; k < dstWidth - 1; ++k) {
                const int c = colIndex[k];
                if (3 * c + next(c) + 2 >= end)
                    break;
                writer.Store(out + Writer::kBytesPerPixel * k, values + (3 * c - first), next(c), colFrac[k]);
            }
            const int c = colIndex[k];
            if (k == dstWidth - 1 && 3 * c + next(c) + 2 < end) {
                writer.StoreLast(out + Writer::kBytesPerPixel * k, values + (3 * c - first), next(c), colFrac[k]);
                ++k;
            }
        }
    }
}

} // namespace

#endif
