// Models of the YUY2-source kernels, written pixel by pixel from the sampling rules: the
// table conversion for the scalar kernels, the rounding row fold and the 16-bit formula
// for the SIMD ones, and the destination pixel from the table's packer.
#ifndef NEMBRILL_TESTS_YUVMODEL_H
#define NEMBRILL_TESTS_YUVMODEL_H

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kernels/yuv/YuvToRgb.h"
#include "support/KernelHarness.h"

// The table conversion of one pixel, computed from the entry formulas rather than read
// from the library's tables.
RgbBytes TableConversionModel(int y, int u, int v);

// The SIMD formula on one pixel, with its 16-bit wrap-around.
RgbBytes SimdFormulaModel(int y, int u, int v);

// Every fixed-ratio kernel of a YUY2 source: each destination pair from its block, by the
// case's arithmetic; converted and stored by the table's packer, or, for a table without
// one, stored as the YUY2 bytes Y0, U, Y1, V. The columns after the last group follow the
// leftover kernel's case.
void ModelYuy2Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args);

// Packed YUY2 rows read by ModelYuy2Source.
extern const SourceScheme kYuy2Source;

// The six modes of one 128-bit tier of a YUY2-source family that the SSE2, SSE3 and SSSE3
// tiers share: groups, field heights, and the scalar kernel of the mode for the leftovers.
#define YUY2_WIDE_TIER_CASES(family, tier)                                                               \
    KERNEL_CASE(family##_Half_##tier, 2, 2, ROUNDING_CASCADE, 2, 8, #family "_Half"),                    \
    KERNEL_CASE(family##_Quarter_##tier, 4, 4, ROUNDING_CASCADE, 4, 8, #family "_Quarter"),              \
    KERNEL_CASE(family##_HalfH_##tier, 2, 1, ROUNDING_CASCADE, 0, 8, #family "_HalfH"),                  \
    KERNEL_CASE(family##_QuarterHHalfV_##tier, 4, 2, ROUNDING_CASCADE, 2, 8, #family "_QuarterHHalfV"),  \
    KERNEL_CASE(family##_Eighth_##tier, 8, 8, ROUNDING_CASCADE, 8, 4, #family "_Eighth"),                \
    KERNEL_CASE(family##_EighthHQuarterV_##tier, 8, 4, ROUNDING_CASCADE, 4, 4, #family "_EighthHQuarterV")

// ---- Sweeps of a YUY2-source case table: the first mismatch, described, or "" ----

// Every case at every width up to two of its groups and one column past (up to 9 for a
// scalar kernel), flipped and not, on every placement of kPlacements and a padded one:
// packed, padded, 0 and negative pitches, each value a 128-bit kernel tests for its
// aligned loop alone off 16 bytes.
std::string CheckEveryWidthAndPlacement(const KernelCaseTable& table);
// Every case at and beside the field heights of every mode, flipped and not.
std::string CheckAroundFieldHeights(const KernelCaseTable& table);
// The sweeps of those two checks for one case.
Sweep EveryWidthAndPlacementSweep(const KernelCase& kernelCase);
Sweep AroundFieldHeightsSweep(const KernelCase& kernelCase);

// Two kernels of hf x vf blocks writing bytesPerPixel bytes a pixel, run on frames that hold
// every Y, U and V in the samples point sampling reads: one frame per U, V along the pairs of
// a 512-pixel destination row, the first luma of each pair down 256 destination rows and the
// second 255 minus it, every other byte 0x5A. The first U whose outputs differ, described, or "".
std::string CheckSameBytesForEveryYUAndV(ScaleKernelFn reference, ScaleKernelFn kernel, int bytesPerPixel,
                                         int hf = 1, int vf = 1);

// Every point-sampling case of the table named Family_Mode_Drop_SSSE3 against the scalar
// kernel Family_Mode_Drop: the odd last column and the bytes left alone included, over every
// width up to two groups of sixteen and one column past, the field heights, wide rows, and
// every Y, U and V. The first difference, described, or "".
std::string CheckSsse3PointSamplingWritesTheScalarBytes(const KernelCaseTable& table);

// ---- Small YUY2 frames of chosen values, and the pixels a kernel wrote ----

struct Yuy2Triple {
    int y, u, v;
};

// Packed rows of rowPixels pixels, one triple per row: each pair Y, U, Y, V.
std::vector<BYTE> Yuy2Rows(int rowPixels, const std::vector<Yuy2Triple>& rowTriples);
// Grey rows (U and V 128) of the given luma.
std::vector<BYTE> GreyYuy2Rows(int rowPixels, const std::vector<int>& rowLuma);
// rows values alternating even, odd.
std::vector<int> AlternatingLuma(int rows, int even, int odd);

// A pixel as the integer of its bytes, little-endian.
int PixelCode(const PixelPacker& packer, const RgbBytes& rgb);
int TableGreyCode(const PixelPacker& packer, int y);
int SimdGreyCode(const PixelPacker& packer, int y);
// The codes of the first width pixels of a row; -1 where every byte still holds the guard.
std::vector<int> RowPixelCodes(const GuardedFrame& frame, int row, int width, const PixelPacker& packer);
// Runs of (count, code) one after another.
std::vector<int> Columns(std::initializer_list<std::pair<int, int>> runs);

// What a case's kernel writes into each column of a frame of one triple: the formula's
// pixel in the columns of its groups, its leftover kernel's after them, the table
// conversion's in those of a scalar kernel; -1 where a column stays unwritten.
std::vector<int> UniformFrameCodes(const KernelCaseTable& table, const KernelCase& kernelCase, int width,
                                   const Yuy2Triple& triple);

// Every case of the table on frames of each triple, at widths 37 and 38, heights 2 and -3
// and the case's field heights: the first call whose pixels differ from UniformFrameCodes,
// described, or "".
std::string CheckUniformFrames(const KernelCaseTable& table, const std::vector<Yuy2Triple>& triples);

#endif
