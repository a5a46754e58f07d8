#include "support/Yv12Model.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "support/YuvModel.h"

namespace {

const size_t kBlockAlignment = 64;

int FloorQ13(int x, int factor)
{
    const int product = x * factor;
    return product >= 0 ? product / 8192 : -((-product + 8191) / 8192);
}

BYTE SaturateToByte(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

int SaturateToWord(int value)
{
    return std::clamp(value, -32768, 32767);
}

int DestinationRow(int height, int y)
{
    return height < 0 ? -height - 1 - y : y;
}

// Sample (column, row) of a plane of the given pitch.
int Sample(const BYTE* plane, int pitch, int column, int row)
{
    return plane[static_cast<ptrdiff_t>(pitch) * row + column];
}

int BlockSum(const BYTE* plane, int pitch, int firstColumn, int firstRow, int columns, int rows)
{
    int sum = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sum += Sample(plane, pitch, firstColumn + c, firstRow + r);
    return sum;
}

int Log2Of(int n)
{
    int log = 0;
    while ((1 << log) < n)
        ++log;
    return log;
}

struct Planes {
    const BYTE* y;
    const BYTE* v;
    const BYTE* u;
    int chromaPitch;
};

Planes PlanesOf(const BYTE* src, int pitch, int sourceRows)
{
    Planes planes;
    planes.y = src;
    planes.chromaPitch = pitch / 2;
    planes.v = src + static_cast<ptrdiff_t>(pitch) * sourceRows;
    planes.u = planes.v + static_cast<ptrdiff_t>(planes.chromaPitch) * (sourceRows / 2);
    return planes;
}

} // namespace

Yv12Source::Yv12Source(int width, int rows, int pitch, int misalign)
    : m_width(width), m_rows(rows), m_pitch(pitch), m_misalign(misalign)
{
    const size_t chromaRows = rows / 2;
    if (chromaRows > 0)
        m_size = static_cast<size_t>(pitch) * rows + (pitch / 2) * (2 * chromaRows - 1) + width / 2;
    else
        m_size = rows > 0 ? static_cast<size_t>(pitch) * (rows - 1) + width : 0;
    m_block = static_cast<BYTE*>(::operator new(std::max<size_t>(misalign + m_size, 1), std::align_val_t(kBlockAlignment)));
}

Yv12Source::~Yv12Source()
{
    ::operator delete(m_block, std::align_val_t(kBlockAlignment));
}

void Yv12Source::FillNoise(uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < m_size; ++i) {
        state = state * 1664525u + 1013904223u;
        m_block[m_misalign + i] = static_cast<BYTE>(state >> 24);
    }
}

void Yv12Source::Fill(int y, int u, int v)
{
    for (int r = 0; r < m_rows; ++r)
        std::fill(Luma(r), Luma(r) + m_width, static_cast<BYTE>(y));
    for (int r = 0; r < m_rows / 2; ++r) {
        std::fill(V(r), V(r) + m_width / 2, static_cast<BYTE>(v));
        std::fill(U(r), U(r) + m_width / 2, static_cast<BYTE>(u));
    }
}

RgbBytes Q13FormModel(int y, int u, int v)
{
    const int luma = FloorQ13(std::max(y - 16, 0), 9535);
    const int cu = u - 128;
    const int cv = v - 128;
    const int green = SaturateToWord(FloorQ13(cu, -3203) + FloorQ13(cv, -6660));
    RgbBytes rgb;
    rgb.blue = SaturateToByte(SaturateToWord(luma + FloorQ13(cu, 16531)));
    rgb.green = SaturateToByte(SaturateToWord(luma + green));
    rgb.red = SaturateToByte(SaturateToWord(luma + FloorQ13(cv, 13074)));
    return rgb;
}

void ModelYv12ToRgb(const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch, int dstBytes,
                    int simdColumns, void (*pack)(BYTE*, const RgbBytes&))
{
    const int rows = std::abs(height);
    const Planes planes = PlanesOf(src, srcPitch, rows);
    for (int y = 0; y < rows / 2 * 2; ++y) {
        BYTE* out = dst + static_cast<ptrdiff_t>(dstPitch) * DestinationRow(height, y);
        for (int x = 0; x < width / 2 * 2; ++x) {
            const int luma = Sample(planes.y, srcPitch, x, y);
            const int u = Sample(planes.u, planes.chromaPitch, x / 2, y / 2);
            const int v = Sample(planes.v, planes.chromaPitch, x / 2, y / 2);
            pack(out + dstBytes * x, x < simdColumns ? Q13FormModel(luma, u, v) : TableConversionModel(luma, u, v));
        }
    }
}

void ModelYv12ToYuy2(int hf, int vf, const BYTE* src, int srcPitch, BYTE* dst, int width, int height, int dstPitch)
{
    const int rows = std::abs(height);
    const Planes planes = PlanesOf(src, srcPitch, vf * rows);
    const int shift = Log2Of(hf * vf);
    for (int y = 0; y < rows / 2 * 2; ++y) {
        BYTE* out = dst + static_cast<ptrdiff_t>(dstPitch) * DestinationRow(height, y);
        const int chromaRow = vf * (y / 2);
        for (int j = 0; j < width / 2; ++j) {
            out[4 * j] = static_cast<BYTE>(BlockSum(planes.y, srcPitch, 2 * hf * j, vf * y, hf, vf) >> shift);
            out[4 * j + 1] = static_cast<BYTE>(BlockSum(planes.u, planes.chromaPitch, hf * j, chromaRow, hf, vf) >> shift);
            out[4 * j + 2] = static_cast<BYTE>(BlockSum(planes.y, srcPitch, 2 * hf * j + hf, vf * y, hf, vf) >> shift);
            out[4 * j + 3] = static_cast<BYTE>(BlockSum(planes.v, planes.chromaPitch, hf * j, chromaRow, hf, vf) >> shift);
        }
    }
}
