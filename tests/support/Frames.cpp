/*
 * Lays out test frames in 64-byte-aligned blocks, shifted by a chosen misalignment, and checks
 * afterwards which bytes a kernel has written. Sources hold seeded noise and end at their last
 * byte, while destinations start out full of the guard value, so a changed byte outside the pixels
 * shows up as a stray write. A placement pairs a misalignment with a pitch rule for each side, and
 * PitchFor turns that rule into the pitch argument. The frame constructors then replace a pitch of
 * 0 or less with the row bytes.
 */
#include "support/Frames.h"

#include <algorithm>
#include <new>
#include <sstream>

namespace {

// Being a multiple of 16, this leaves a frame's 16-byte alignment to its misalign value alone.
// Allocation and release must pass the same alignment.
const std::align_val_t kBlockAlignment{64};

// The 16 added before rounding leaves at least 16 bytes of padding after a row, even when the row
// bytes are already a multiple of 16: 32 gives 48.
const Pitch kAlignedPitch = {PITCH_ROUNDED_16, 16};
const Pitch kUnalignedPitch = {PITCH_PADDED, 6};

} // namespace

void FillNoise(BYTE* bytes, size_t count, uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so the top byte is
        // used.
        bytes[i] = static_cast<BYTE>(state >> 24);
    }
}

void AlignedBlockFree::operator()(BYTE* block) const
{
    ::operator delete[](block, kBlockAlignment);
}

AlignedBlock AllocateAlignedBlock(size_t size)
{
    return AlignedBlock(static_cast<BYTE*>(::operator new[](size == 0 ? 1 : size, kBlockAlignment)));
}

// The last row carries no padding: 10 row bytes, 3 rows and a pitch of 16 give 16 * 2 + 10 = 42
// bytes. The size depends on m_pitch and the block on m_size, so the members must stay declared in
// that order.
SourceFrame::SourceFrame(int rowBytes, int rows, int pitch, int misalign,
                         size_t (*frameBytes)(int rowBytes, int rows, int pitch))
    : m_pitch(pitch > 0 ? pitch : rowBytes), m_misalign(misalign),
      m_size(frameBytes ? frameBytes(rowBytes, rows, m_pitch)
                        : rows > 0 ? static_cast<size_t>(m_pitch) * (rows - 1) + rowBytes : 0),
      m_block(AllocateAlignedBlock(misalign + m_size))
{
    std::fill(m_block.get(), m_block.get() + misalign + m_size, BYTE(0));
}

void SourceFrame::FillNoise(uint32_t seed)
{
    ::FillNoise(MutableData(), m_size, seed);
}

// With 10 row bytes, 2 rows, a pitch of 16 and a misalign of 4, the pixels start at 68 and the
// block is 68 + 32 + 64 = 164 bytes long.
GuardedFrame::GuardedFrame(int rowBytes, int rows, int pitch, int misalign)
    : m_rowBytes(rowBytes), m_rows(rows), m_pitch(pitch > 0 ? pitch : rowBytes),
      m_offset(static_cast<size_t>(kGuardBytes) + misalign),
      m_size(m_offset + static_cast<size_t>(m_pitch) * rows + kGuardBytes), m_block(AllocateAlignedBlock(m_size))
{
    std::fill(m_block.get(), m_block.get() + m_size, kGuard);
}

bool GuardedFrame::GuardsIntact() const
{
    for (size_t i = 0; i < m_size; ++i) {
        // Signed, so that bytes of the leading guard get negative offsets instead of wrapping to
        // large ones.
        const long offset = static_cast<long>(i) - static_cast<long>(m_offset);
        // The range tests must come before the modulo: with a pitch of 0 no offset passes them,
        // which avoids a division by zero. With a pitch of 16 and 10 row bytes, offset 12 is
        // padding and offset 16 starts row 1.
        const bool inPixels = offset >= 0 && offset < static_cast<long>(m_pitch) * m_rows
            && offset % m_pitch < m_rowBytes;
        if (!inPixels && m_block[i] != kGuard)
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

int PitchFor(const Pitch& pitch, int rowBytes)
{
    // For 10 row bytes, the negative kind gives -42, a padding of 6 gives 16, and rounding with a
    // padding of 16 gives 41 / 16 * 16 = 32. Packed takes the default, 0.
    switch (pitch.kind) {
    case PITCH_NEGATIVE: return -(rowBytes + 32);
    case PITCH_PADDED: return rowBytes + pitch.padding;
    case PITCH_ROUNDED_16: return (rowBytes + pitch.padding + 15) / 16 * 16;
    default: return 0;
    }
}

const Placement kAllAligned = {"all aligned", 0, kAlignedPitch, 0, kAlignedPitch};
const Placement kPacked = {"packed", 0, {PITCH_PACKED, 0}, 0, {PITCH_PACKED, 0}};
const Placement kUnalignedPitches = {"unaligned pitches", 3, kUnalignedPitch, 2, kUnalignedPitch};
const Placement kNegativePitches = {"negative pitches", 0, {PITCH_NEGATIVE, 0}, 0, {PITCH_NEGATIVE, 0}};

const std::vector<Placement> kPlacements = {
    kAllAligned,
    {"source misaligned", 1, kAlignedPitch, 0, kAlignedPitch},
    {"source pitch misaligned", 0, kUnalignedPitch, 0, kAlignedPitch},
    {"destination misaligned", 0, kAlignedPitch, 4, kAlignedPitch},
    {"destination pitch misaligned", 0, kAlignedPitch, 0, kUnalignedPitch},
    kUnalignedPitches,
    kPacked,
    kNegativePitches,
};

bool IsOn16Bytes(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}
