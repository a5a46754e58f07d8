// The SSE2 row copy: destination aligned to 16 bytes first, then 64-byte blocks, with
// streaming stores when asked for.
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "primitives/ImgImplementations.h"

namespace {

// 8-byte moves while at least 8 bytes remain, then one 4-, 2- and 1-byte move as needed.
static inline void CopyTail(const BYTE* src, BYTE* dst, int length)
{
    // A length of 63 takes seven 8-byte moves and leaves 7, which the pieces below cover as 4 + 2
    // + 1. Fewer than 8 bytes remain here, so no piece size is needed twice.
    for (; length >= 8; length -= 8, src += 8, dst += 8)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
    for (int piece = 4; piece >= 1; piece /= 2) {
        if (length >= piece) {
            memcpy(dst, src, piece);
            src += piece;
            dst += piece;
            length -= piece;
        }
    }
}

// Every branch returns the same 16 bytes; the address only decides how they are fetched. The first
// load faults unless the address is a multiple of 16.
static inline __m128i LoadByAlignment(const BYTE* src)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(src);
    if (address % 16 == 0)
        return _mm_load_si128(reinterpret_cast<const __m128i*>(src));
    if (address % 4 == 0) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 8));
        return _mm_unpacklo_epi64(low, high);
    }
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
}

// Copying close behind the source would stream stores the next loads still need.
static inline bool DestinationTrailsSource(const BYTE* src, const BYTE* dst)
{
    // True when dst lies 16 to 320 bytes above src, modulo 64 KB: src 0x10000 and dst 0x10040 give
    // 0xFFC0. Only the low 16 bits count, so buffers far apart can match as well.
    const uintptr_t d = (reinterpret_cast<uintptr_t>(src) - reinterpret_cast<uintptr_t>(dst)) & 0xFFFF;
    return d >= 0xFEC0 && d <= 0xFFF0;
}

// Needs dst on a 16-byte boundary. The arguments are references, so the caller goes on with the
// tail where the blocks stopped.
static inline void CopyBlocksStreaming(const BYTE*& src, BYTE*& dst, int& length)
{
    for (; length >= 64; length -= 64, src += 64, dst += 64) {
        for (int i = 0; i < 64; i += 16) {
            const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
            const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i + 8));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi64(low, high));
        }
    }
    // Orders the streamed data before any store that follows the copy, such as a flag telling
    // another thread that the row is ready.
    _mm_sfence();
}

static inline void CopyBlocks(const BYTE*& src, BYTE*& dst, int& length)
{
    for (; length >= 64; length -= 64, src += 64, dst += 64) {
        for (int i = 0; i < 64; i += 16)
            _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), LoadByAlignment(src + i));
    }
}

} // namespace

void ImgRowCopy_SSE2(const BYTE* src, BYTE* dst, int length, int streaming)
{
    if (length < 64) {
        CopyTail(src, dst, length);
        return;
    }
    const int misalignment = static_cast<int>(reinterpret_cast<uintptr_t>(dst) % 16);
    if (misalignment != 0) {
        // Writes a full 16 bytes but advances only to the boundary. With dst % 16 == 5 the advance
        // is 11, and the next store writes the last 5 bytes again.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
        const int advance = 16 - misalignment;
        src += advance;
        dst += advance;
        length -= advance;
        // Up to 15 bytes are gone by now, so a length of 64 may be down to 49, too short for a
        // block.
        if (length < 64) {
            CopyTail(src, dst, length);
            return;
        }
    }
    if (streaming && !DestinationTrailsSource(src, dst))
        CopyBlocksStreaming(src, dst, length);
    else
        CopyBlocks(src, dst, length);
    CopyTail(src, dst, length);
}

void ImgRowCopy_SSE3(const BYTE* src, BYTE* dst, int length, int streaming)
{
    ImgRowCopy_SSE2(src, dst, length, streaming);
}
