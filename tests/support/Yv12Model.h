// YV12 sources laid out exactly as the kernels read them, and reference models of the
// YV12-source kernels written pixel by pixel from the layout: the table conversion and the
// Q13 form into RGB, the interleave and the block sums into YUY2.
#ifndef NEMBRILL_TESTS_YV12MODEL_H
#define NEMBRILL_TESTS_YV12MODEL_H

#include <cstddef>
#include <cstdint>

#include "kernels/yuv/YuvToRgb.h"
#include "nembrill/Types.h"

// A source of width x rows pixels with luma pitch P: the Y plane of rows x P bytes, the V
// plane of rows/2 rows of P/2 bytes right after it, then the U plane. It starts misalign
// bytes past a 64-byte boundary and ends at the last chroma sample of the U plane's last
// row (width/2 bytes into it), so the sanitizer sees any read past the layout.
class Yv12Source {
public:
    Yv12Source(int width, int rows, int pitch, int misalign = 0);
    ~Yv12Source();
    Yv12Source(const Yv12Source&) = delete;
    Yv12Source& operator=(const Yv12Source&) = delete;

    const BYTE* Data() const { return m_block + m_misalign; }
    int Pitch() const { return m_pitch; }
    BYTE* Luma(int row) { return m_block + m_misalign + static_cast<ptrdiff_t>(m_pitch) * row; }
    BYTE* V(int row) { return Luma(m_rows) + static_cast<ptrdiff_t>(m_pitch / 2) * row; }
    BYTE* U(int row) { return V(m_rows / 2) + static_cast<ptrdiff_t>(m_pitch / 2) * row; }

    // Deterministic pseudo-random bytes over the whole buffer, padding included.
    void FillNoise(uint32_t seed);
    // Every luma sample y, every U sample u and every V sample v.
    void Fill(int y, int u, int v);

private:
    int m_width;
    int m_rows;
    int m_pitch;
    int m_misalign;
    size_t m_size;
    BYTE* m_block;
};

// The Q13 form of one pixel: floor(x * k / 8192) products, saturating sums.
RgbBytes Q13FormModel(int y, int u, int v);

// YV12 to RGB at 1x1, pitches resolved: converted row y (|height| rounded down to even) from
// luma row y and chroma row y/2 into destination row y, or |height| - 1 - y when flipped;
// the first simdColumns columns in the Q13 form, the whole pairs after them by the table
// conversion, each pixel of dstBytes bytes stored by pack.
void ModelYv12ToRgb(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int dstBytes,
                    int simdColumns, void (*pack)(BYTE*, const RgbBytes&));

// The YUY2 reductions by hf x vf (1 x 1: the interleave), pitches resolved.
void ModelYv12ToYuy2(int hf, int vf, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch);

#endif
