// The sweeps every RGB-source case table runs: widths past two groups at small heights over
// every placement, the field heights with their neighbours, and nearest neighbour over a few
// geometries; and the byte-for-byte comparisons of a kernel with one it stands in for.
#ifndef NEMBRILL_TESTS_RGB24SWEEPS_H
#define NEMBRILL_TESTS_RGB24SWEEPS_H

#include <string>

#include "support/KernelHarness.h"

// Widths 1 to two groups and one more (at least 9), heights 1, 2, 3, -3 and -4, every
// placement; the first difference from the model, or "".
std::string CheckWidthsPastTwoGroups(const KernelCaseTable& table);

// Heights 240, 288, 120, 144, 60, 72 (some flipped) and 239, 241, at widths 1, one group + 1
// and two groups + 1.
std::string CheckFieldHeights(const KernelCaseTable& table);

// CheckSameBytesAs over the sweeps of the two checks above.
std::string CheckSameBytesOverBothSweeps(const KernelCaseTable& table, const KernelCase& kernelCase,
                                        ScaleKernelFn reference);

// Every 24-bit colour, each at an even and at an odd column of 4096-pixel rows, through a
// 1:1 kernel and `reference`; the first row where they differ, described, or "".
std::string CheckEveryColourAs(ScaleKernelFn kernel, ScaleKernelFn reference, int dstBytesPerPixel);

// Writes the srcBytes source bytes under one destination pixel of the given colour.
using ColourSource = void (*)(BYTE* pixelSource, int colour);

// The same for any source: each colour written by `fill` under one destination pixel,
// starting at each of `shifts` columns in turn.
std::string CheckEveryColourFilled(ColourSource fill, int srcBytes, int shifts, ScaleKernelFn kernel,
                                  ScaleKernelFn reference, int dstBytesPerPixel);

// Enlargements and reductions, both flips, packed and padded pitches.
std::string CheckNearestNeighbour(const AnyRatioCase& kernelCase);

#endif
