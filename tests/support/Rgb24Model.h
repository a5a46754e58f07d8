// The model of the fixed-ratio kernels of an RGB24 source, written pixel by pixel from the
// block rules: each channel on its own, point sampled, summed and truncated, or (the SIMD
// SCALE_HALF_V kernels) the two rows averaged with rounding; the destination pixel from the
// table's packer.
#ifndef NEMBRILL_TESTS_RGB24MODEL_H
#define NEMBRILL_TESTS_RGB24MODEL_H

#include "support/KernelHarness.h"

void ModelRgb24Source(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args);

// Packed RGB24 rows read by ModelRgb24Source.
extern const SourceScheme kRgb24Source;

#endif
