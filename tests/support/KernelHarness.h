// The kernel-test harness: one case record per kernel, a model per source scheme, and one
// driver that compares a kernel with its model over widths, heights (a negative height
// flips) and placements, guard bytes included.
//
// Adding a family: in its test file, define a KernelCaseTable with its source scheme
// (kYuy2Source, kRgb24Source, or a new SourceScheme beside them: a YV12 one sizes its
// frames with the chroma planes and writes its own model), the packer of its destination
// pixel (kPackRgb24, kPackRgb32, kPackRgb565, or a new one), and one KERNEL_CASE row per
// kernel:
//     const KernelCaseTable kCases("Yuy2ToRgb565", kYuy2Source, &kPackRgb565, {
//         POINT_SAMPLE_CASES(Yuy2ToRgb565),
//         KERNEL_CASE(Yuy2ToRgb565_Half, 2, 2, SUM_AND_SHIFT, 2, 0, nullptr), ...});
// Then sweep it with CheckSweep. A table registers itself: the coverage test fails for a
// registered kernel that is in no table and compares each one with its model, and the
// floating-point check runs every SIMD case. SCALE_ANY kernels go into an
// AnyRatioCaseTable the same way.
#ifndef NEMBRILL_TESTS_KERNELHARNESS_H
#define NEMBRILL_TESTS_KERNELHARNESS_H

#include <string>
#include <vector>

#include "engine/CQZ_Scale.h"
#include "engine/KernelTable.h"
#include "support/Frames.h"

// ---- Destination pixels ----

// How a model stores one blue, green, red triple in a destination pixel.
struct PixelPacker {
    int bytesPerPixel;
    void (*store)(BYTE* out, int blue, int green, int red);
};

extern const PixelPacker kPackRgb24;  // B, G, R
extern const PixelPacker kPackRgb32;  // B, G, R, 0
extern const PixelPacker kPackRgb565; // little-endian R5 G6 B5, truncated

// ---- Registry of model-checked kernels ----

// A table of kernels, each compared with a model. Tables register themselves on
// construction; define them at namespace scope.
class ModelCheckedKernels {
public:
    struct Kernel {
        const char* name;
        ScaleKernelFn fn;
        bool simd;
    };

    ModelCheckedKernels(const ModelCheckedKernels&) = delete;
    ModelCheckedKernels& operator=(const ModelCheckedKernels&) = delete;
    virtual ~ModelCheckedKernels() = default;

    virtual const char* Name() const = 0;
    virtual std::vector<Kernel> Kernels() const = 0;
    // Runs kernel `index` against its model on a few small frames that reach its leftover
    // path; the first difference, described, or "" when they agree.
    virtual std::string CheckBriefly(size_t index) const = 0;
    // Calls kernel `index` where it must write nothing (a width or height of 0; for
    // SCALE_ANY kernels, an engine without tables); "" when nothing was written.
    virtual std::string CheckWritesNothing(size_t index) const = 0;

protected:
    ModelCheckedKernels();
};

const std::vector<const ModelCheckedKernels*>& ModelCheckedTables();

// ---- Fixed-ratio kernel cases ----

enum Arithmetic {
    POINT_SAMPLE,                   // the first row read of each block, samples copied
    SUM_AND_SHIFT,                  // exact sums of every sample, truncated
    ROUNDING_CASCADE,               // rows folded by rounding averages in reading order, then truncated sums
    ROUNDING_CASCADE_PAIRED_HALVES, // as the cascade, each 8-pixel half averaged with itself 4 pixels on first
    ROUNDED_PAIR,                   // the two rows of a block averaged with rounding
};

struct KernelCase {
    const char* name;
    ScaleKernelFn kernel;
    int hf, vf;
    Arithmetic arithmetic;
    int fieldDivisor;     // field heights 480 / d and 576 / d; 0 for none
    int group;            // SIMD kernels: destination pixels per group; 0 for scalar kernels
    const char* leftover; // the kernel that gets the columns after the last group; nullptr:
                          // they are computed inline with this case's arithmetic
};

#define KERNEL_CASE(fn, hf, vf, arithmetic, fieldDivisor, group, leftover) \
    {#fn, &fn, hf, vf, arithmetic, fieldDivisor, group, leftover}

// The seven point-sampling kernels of a family named Family_Mode then suffix.
#define POINT_SAMPLE_MODE_CASES(family, suffix)                                      \
    KERNEL_CASE(family##_Half##suffix, 2, 2, POINT_SAMPLE, 0, 0, nullptr),           \
    KERNEL_CASE(family##_Quarter##suffix, 4, 4, POINT_SAMPLE, 0, 0, nullptr),        \
    KERNEL_CASE(family##_HalfH##suffix, 2, 1, POINT_SAMPLE, 0, 0, nullptr),          \
    KERNEL_CASE(family##_QuarterHHalfV##suffix, 4, 2, POINT_SAMPLE, 0, 0, nullptr),  \
    KERNEL_CASE(family##_HalfV##suffix, 1, 2, POINT_SAMPLE, 0, 0, nullptr),          \
    KERNEL_CASE(family##_Eighth##suffix, 8, 8, POINT_SAMPLE, 0, 0, nullptr),         \
    KERNEL_CASE(family##_EighthHQuarterV##suffix, 8, 4, POINT_SAMPLE, 0, 0, nullptr)

// The SCALE_1X1 kernel and the seven point-sampling kernels of a family.
#define POINT_SAMPLE_CASES(family)                                \
    KERNEL_CASE(family##_1x1, 1, 1, POINT_SAMPLE, 0, 0, nullptr), \
    POINT_SAMPLE_MODE_CASES(family, _Drop)

// One call as a model sees it: pitches resolved (above 0), the height signed.
struct ModelArgs {
    const BYTE* src;
    int srcPitch;
    BYTE* dst;
    int width;
    int height;
    int dstPitch;
};

class KernelCaseTable;

// Writes what the case's kernel writes for these arguments; bytes the model leaves alone
// are the bytes the kernel must leave alone.
typedef void (*KernelModel)(const KernelCaseTable& table, const KernelCase& kernelCase, const ModelArgs& args);

// How the kernels of one source format read: bytes per pixel (of the first plane), the
// bytes of a frame whose first plane has `rows` rows of rowBytes at pitch, and the model.
struct SourceScheme {
    int bytesPerPixel;
    size_t (*frameBytes)(int rowBytes, int rows, int pitch);
    KernelModel model;
};

// One plane that ends at its last pixel.
size_t PackedFrameBytes(int rowBytes, int rows, int pitch);

class KernelCaseTable : public ModelCheckedKernels {
public:
    // With the packer of the destination pixel, for models that convert.
    KernelCaseTable(const char* family, const SourceScheme& source, const PixelPacker* packer,
                    std::vector<KernelCase> cases);
    // For models that write the destination format directly.
    KernelCaseTable(const char* family, const SourceScheme& source, int dstBytesPerPixel,
                    std::vector<KernelCase> cases);

    const std::vector<KernelCase>& Cases() const { return m_cases; }
    const KernelCase& Find(const char* name) const;
    const KernelCase& Find(ScaleKernelFn kernel) const;

    // The scalar box-average case of the same factors.
    const KernelCase& ScalarAverageOf(const KernelCase& kernelCase) const;
    // Destination pixels of one group of each kernel along the case's leftover chain.
    int ChainGroups(const KernelCase& kernelCase) const;

    const SourceScheme& Source() const { return m_source; }
    int DstBytesPerPixel() const { return m_dstBytesPerPixel; }
    const PixelPacker* Packer() const { return m_packer; }
    void Model(const KernelCase& kernelCase, const ModelArgs& args) const { m_source.model(*this, kernelCase, args); }

    const char* Name() const override { return m_family; }
    std::vector<Kernel> Kernels() const override;
    std::string CheckBriefly(size_t index) const override;
    std::string CheckWritesNothing(size_t index) const override;

private:
    const char* m_family;
    SourceScheme m_source;
    int m_dstBytesPerPixel;
    const PixelPacker* m_packer;
    std::vector<KernelCase> m_cases;
};

// The field rule: |height| is one of the case's two field heights.
bool UsesFieldRows(const KernelCase& kernelCase, int rows);
// The source rows of destination row r's block that the case reads, in reading order:
// bottom-up under a flip, every second one in field mode, the first alone for point sampling.
std::vector<const BYTE*> BlockRowsRead(const KernelCase& kernelCase, const ModelArgs& args, int r);
// log2 of a power of two.
int ShiftOf(int samples);

// One call of a case's kernel on a noise source of the given geometry and placement.
class KernelRun {
public:
    KernelRun(const KernelCaseTable& table, const KernelCase& kernelCase, int width, int height,
              const Placement& placement);

    SourceFrame& Source() { return m_src; }
    // The destination block, guards included, after `kernel` (by default the case's own)
    // ran into a fresh destination.
    std::vector<BYTE> Run(ScaleKernelFn kernel = nullptr) const;
    // The block as the model writes it.
    std::vector<BYTE> Model() const;
    // The first difference between the two, described; "" when they agree.
    std::string Check() const;
    // The first source row read, the source pitch, the destination and its pitch are all
    // multiples of 16: the case for an aligned path.
    bool AllFourAligned() const;
    std::string Describe() const;

private:
    const KernelCaseTable& m_table;
    const KernelCase& m_case;
    int m_width;
    int m_height;
    const Placement& m_placement;
    int m_srcPitch;
    int m_dstPitch;
    SourceFrame m_src;
};

std::string DescribeCall(const char* kernel, int width, int height, const Placement& placement);

struct Sweep {
    std::vector<int> widths;
    std::vector<int> heights; // negative heights flip
    std::vector<Placement> placements;
};

// Runs the case over every width, height and placement of the sweep against its model;
// the first mismatch, described, or "" when every call agrees.
std::string CheckSweep(const KernelCaseTable& table, const KernelCase& kernelCase, const Sweep& sweep);

// Runs the case and `reference` on the same sources over the sweep; the first call whose
// destination blocks (guards included) differ, described, or "" when every call agrees.
std::string CheckSameBytesAs(const KernelCaseTable& table, const KernelCase& kernelCase, ScaleKernelFn reference,
                             const Sweep& sweep);

// first, first + 1, ..., last.
std::vector<int> WidthRange(int first, int last);

// ---- SCALE_ANY kernel cases ----

struct Geometry {
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

struct AnyRatioCase;

// What the kernel writes over the engine's resampler tables and cached sizes: the call's
// source and destination, pitches resolved, flip from the sign of its height.
struct AnyRatioArgs {
    const CQZ_Scale& engine;
    const BYTE* src;
    int srcPitch;
    BYTE* dst;
    int dstPitch;
    bool flip;
};

typedef void (*AnyRatioModel)(const AnyRatioCase& kernelCase, const AnyRatioArgs& args);

struct AnyRatioCase {
    const char* name;
    ScaleKernelFn kernel;
    int srcBytesPerPixel;
    const PixelPacker* packer; // nullptr: the model writes YUY2
    bool simdTables;           // tables of PrepareResampleTablesSimd rather than PrepareResampleTables
    AnyRatioModel model;
};

class AnyRatioCaseTable : public ModelCheckedKernels {
public:
    AnyRatioCaseTable(const char* name, std::vector<AnyRatioCase> cases);

    const std::vector<AnyRatioCase>& Cases() const { return m_cases; }

    const char* Name() const override { return m_name; }
    std::vector<Kernel> Kernels() const override;
    std::string CheckBriefly(size_t index) const override;
    std::string CheckWritesNothing(size_t index) const override;

private:
    const char* m_name;
    std::vector<AnyRatioCase> m_cases;
};

int DstBytesPerPixel(const AnyRatioCase& kernelCase);

// Builds the case's tables for the geometry (SIMD tables as on a processor of the given
// tier), runs the kernel
// on noise (with a width argument it must ignore) and compares every byte of the guarded
// destination with the model; the first difference, described, or "".
std::string CheckAnyRatio(const AnyRatioCase& kernelCase, const Geometry& geometry, bool flip,
                          const Placement& placement, CpuTier tier = CPU_TIER_MMX);

#endif
