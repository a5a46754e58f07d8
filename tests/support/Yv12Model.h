// The YV12 source scheme of the kernel-test harness: frames sized to the layout's planes,
// and the models of the YV12-source kernels written pixel by pixel from the layout (the
// table conversion and the Q13 form into RGB, the interleave and the block sums into YUY2).
//
// A YV12 case is a KernelCase: factors hf x vf, SUM_AND_SHIFT (the table conversion, or the
// truncated block sums into YUY2), group the pixels of a SIMD group (into RGB: in the Q13
// form) and no leftover kernel (the whole pairs after the groups by the scalar arithmetic).
#ifndef NEMBRILL_TESTS_YV12MODEL_H
#define NEMBRILL_TESTS_YV12MODEL_H

#include <vector>

#include "support/Frames.h"
#include "support/KernelHarness.h"

// The Y plane of `rows` rows at pitch P, the V plane of rows/2 rows of P/2 bytes right after
// it, then the U plane; the frame ends at the last chroma sample of the U plane's last row
// (rowBytes/2 bytes into it), so the sanitizer sees any read past the layout.
extern const SourceScheme kYv12Source;

// A YV12 frame of width x rows pixels with luma pitch P (above 0), laid out as kYv12Source.
class Yv12Source {
public:
    Yv12Source(int width, int rows, int pitch);

    const BYTE* Data() const { return m_frame.Data(); }
    BYTE* Luma(int row) { return m_frame.Row(row); }
    BYTE* V(int row) { return m_frame.Row(m_rows) + static_cast<ptrdiff_t>(m_frame.Pitch() / 2) * row; }
    BYTE* U(int row) { return V(m_rows / 2) + static_cast<ptrdiff_t>(m_frame.Pitch() / 2) * row; }

    void FillNoise(uint32_t seed) { m_frame.FillNoise(seed); }
    // Every luma sample y, every U sample u and every V sample v; the padding left alone.
    void Fill(int y, int u, int v);

private:
    int m_width;
    int m_rows;
    SourceFrame m_frame;
};

// One pixel in the Q13 form: floor(x * k / 8192) products, saturating sums.
void Q13FormModel(int y, int u, int v, int& blue, int& green, int& red);
// One pixel by the table conversion, from the entry formulas.
void TableConversionYv12Model(int y, int u, int v, int& blue, int& green, int& red);

// The luma pitch one byte past the source row (for a width of 16m: 16m + 1, its chroma
// pitch 8m), the Y plane, the destination and its pitch on 16 bytes.
extern const Placement kLumaPitchOnePast;
// The harness's placements and kLumaPitchOnePast.
const std::vector<Placement>& Yv12Placements();

// The engine the YV12 tests call their kernels on.
const CQZ_Scale& Yv12Engine();

#endif
