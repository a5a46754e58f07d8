#include "support/Frames.h"

#include <sstream>

SourceFrame::SourceFrame(int rowBytes, int rows, int pitch)
    : m_pitch(pitch > 0 ? pitch : rowBytes),
      m_bytes(rows > 0 ? static_cast<size_t>(m_pitch) * (rows - 1) + rowBytes : 0, 0)
{
}

void SourceFrame::FillNoise(uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    for (BYTE& b : m_bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<BYTE>(state >> 24);
    }
}

GuardedFrame::GuardedFrame(int rowBytes, int rows, int pitch)
    : m_rowBytes(rowBytes), m_rows(rows), m_pitch(pitch > 0 ? pitch : rowBytes),
      m_bytes(static_cast<size_t>(m_pitch) * rows + 2 * kGuardBytes, kGuard)
{
}

bool GuardedFrame::GuardsIntact() const
{
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        const long offset = static_cast<long>(i) - kGuardBytes;
        const bool inPixels = offset >= 0 && offset < static_cast<long>(m_pitch) * m_rows
            && offset % m_pitch < m_rowBytes;
        if (!inPixels && m_bytes[i] != kGuard)
            return false;
    }
    return true;
}

std::vector<BYTE> GuardedFrame::Pixels() const
{
    std::vector<BYTE> pixels;
    pixels.reserve(static_cast<size_t>(m_rowBytes) * m_rows);
    for (int r = 0; r < m_rows; ++r)
        pixels.insert(pixels.end(), Row(r), Row(r) + m_rowBytes);
    return pixels;
}

bool GuardedFrame::Untouched() const
{
    for (BYTE b : Pixels()) {
        if (b != kGuard)
            return false;
    }
    return true;
}

std::string FirstDifference(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual)
{
    if (expected.size() != actual.size()) {
        std::ostringstream out;
        out << "sizes differ: " << expected.size() << " vs " << actual.size();
        return out.str();
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            std::ostringstream out;
            out << "byte " << i << ": expected " << int(expected[i]) << ", got " << int(actual[i]);
            return out.str();
        }
    }
    return std::string();
}
