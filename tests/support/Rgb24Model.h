// The model of the fixed-ratio kernels of an RGB24 (or, X ignored, RGB32) source, written
// pixel by pixel from the block rules: each channel on its own, point sampled, summed and
// truncated, or (the SIMD SCALE_HALF_V kernels) the two rows averaged with rounding; the
// destination pixel from the table's packer. A case with a group and a leftover kernel
// takes that kernel's model for the columns after its last group.
#ifndef NEMBRILL_TESTS_RGB24MODEL_H
#define NEMBRILL_TESTS_RGB24MODEL_H

#include "support/KernelHarness.h"

void ModelRgb24Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args);

// Packed RGB24 and RGB32 rows read by ModelRgb24Source.
extern const SourceScheme kRgb24Source;
extern const SourceScheme kRgb32Source;

// Nearest neighbour over the engine's index tables (row index mirrored under a flip), each
// pixel through the case's packer.
void ModelNearestRgb24Source(const AnyRatioCase& kernelCase, const AnyRatioArgs& args);

#endif
