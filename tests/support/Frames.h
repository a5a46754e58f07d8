// Frames for kernel tests: sources sized exactly to their last pixel (so the sanitizer
// sees any read past them) and destinations wrapped in guard bytes.
#ifndef NEMBRILL_TESTS_FRAMES_H
#define NEMBRILL_TESTS_FRAMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "nembrill/Types.h"

// rowBytes of pixels per row, rows one pitch apart; the buffer ends at the last pixel.
class SourceFrame {
public:
    SourceFrame(int rowBytes, int rows, int pitch = 0);

    const BYTE* Data() const { return m_bytes.data(); }
    BYTE* MutableData() { return m_bytes.data(); }
    int Pitch() const { return m_pitch; }
    BYTE* Row(int row) { return m_bytes.data() + static_cast<size_t>(m_pitch) * row; }

    // Deterministic pseudo-random bytes.
    void FillNoise(uint32_t seed);

private:
    int m_pitch;
    std::vector<BYTE> m_bytes;
};

// A destination whose rows are padded up to the pitch, with guard bytes before, after
// and in the padding of every row.
class GuardedFrame {
public:
    static constexpr BYTE kGuard = 0xA5;
    static constexpr int kGuardBytes = 64;

    GuardedFrame(int rowBytes, int rows, int pitch = 0);

    BYTE* Data() { return m_bytes.data() + kGuardBytes; }
    int Pitch() const { return m_pitch; }
    const BYTE* Row(int row) const { return m_bytes.data() + kGuardBytes + static_cast<size_t>(m_pitch) * row; }

    // Every byte outside the rows' pixels still holds the guard value.
    bool GuardsIntact() const;
    // The rows' pixels, padding left out.
    std::vector<BYTE> Pixels() const;
    // Every pixel byte still holds the guard value: nothing was written.
    bool Untouched() const;

private:
    int m_rowBytes;
    int m_rows;
    int m_pitch;
    std::vector<BYTE> m_bytes;
};

// Index and values of the first difference, for failure messages; empty when equal.
std::string FirstDifference(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual);

#endif
