// Frames for kernel tests: sources sized exactly to their last pixel (so the sanitizer
// sees any read past them) and destinations wrapped in guard bytes, each placed at a chosen
// distance past a 64-byte boundary, with the pitches a test asks for.
#ifndef NEMBRILL_TESTS_FRAMES_H
#define NEMBRILL_TESTS_FRAMES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nembrill/Types.h"

// Deterministic pseudo-random bytes.
void FillNoise(BYTE* bytes, size_t count, uint32_t seed);

// Storage that starts on a 64-byte boundary.
struct AlignedBlockFree {
    void operator()(BYTE* block) const;
};
using AlignedBlock = std::unique_ptr<BYTE[], AlignedBlockFree>;
AlignedBlock AllocateAlignedBlock(size_t size);

// rowBytes of pixels per row, rows one pitch apart (rowBytes for a pitch of 0 or less),
// starting misalign bytes past a 64-byte boundary; the buffer ends at the last pixel, or
// holds frameBytes(rowBytes, rows, pitch) bytes where a format has further planes.
class SourceFrame {
public:
    SourceFrame(int rowBytes, int rows, int pitch = 0, int misalign = 0,
                size_t (*frameBytes)(int rowBytes, int rows, int pitch) = nullptr);

    const BYTE* Data() const { return m_block.get() + m_misalign; }
    BYTE* MutableData() { return m_block.get() + m_misalign; }
    int Pitch() const { return m_pitch; }
    BYTE* Row(int row) { return MutableData() + static_cast<size_t>(m_pitch) * row; }
    const BYTE* Row(int row) const { return Data() + static_cast<size_t>(m_pitch) * row; }

    void FillNoise(uint32_t seed);

private:
    int m_pitch;
    int m_misalign;
    size_t m_size;
    AlignedBlock m_block;
};

// A destination whose rows are padded up to the pitch, misalign bytes past a 64-byte
// boundary, with guard bytes before, after and in the padding of every row.
class GuardedFrame {
public:
    static constexpr BYTE kGuard = 0xA5;
    static constexpr int kGuardBytes = 64;

    GuardedFrame(int rowBytes, int rows, int pitch = 0, int misalign = 0);

    BYTE* Data() { return m_block.get() + m_offset; }
    int Pitch() const { return m_pitch; }
    const BYTE* Row(int row) const { return m_block.get() + m_offset + static_cast<size_t>(m_pitch) * row; }

    // Every byte outside the rows' pixels still holds the guard value.
    bool GuardsIntact() const;
    // The rows' pixels, padding left out.
    std::vector<BYTE> Pixels() const;
    // Every pixel byte still holds the guard value: nothing was written.
    bool Untouched() const;
    // The whole block, guards and padding included.
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(m_block.get(), m_block.get() + m_size); }
    // Index into Bytes() of a byte of a row.
    size_t Offset(int row, int byte) const { return m_offset + static_cast<size_t>(m_pitch) * row + byte; }

private:
    int m_rowBytes;
    int m_rows;
    int m_pitch;
    size_t m_offset;
    size_t m_size;
    AlignedBlock m_block;
};

// Index and values of the first difference, for failure messages; empty when equal.
std::string FirstDifference(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual);

// ---- Placements: where frames start and what pitch the kernel is given ----

enum PitchKind {
    PITCH_PACKED,      // 0
    PITCH_NEGATIVE,    // a negative value, which means packed rows too: no flip
    PITCH_PADDED,      // the row bytes plus padding
    PITCH_ROUNDED_16,  // the row bytes plus padding, rounded up to a multiple of 16
};

struct Pitch {
    PitchKind kind;
    int padding;
};

// The pitch argument for rows of rowBytes.
int PitchFor(const Pitch& pitch, int rowBytes);

struct Placement {
    const char* name;
    int srcMisalign;
    Pitch srcPitch;
    int dstMisalign;
    Pitch dstPitch;
};

extern const Placement kAllAligned;       // both frames and pitches on 16 bytes
extern const Placement kPacked;           // pitches 0
extern const Placement kUnalignedPitches; // frames and pitches off 16 bytes
extern const Placement kNegativePitches;
// kAllAligned first, then each of the four things a 16-byte kernel tests for its aligned
// path alone off 16 bytes, then mixed, packed and negative.
extern const std::vector<Placement> kPlacements;

bool IsOn16Bytes(const void* p);

#endif
