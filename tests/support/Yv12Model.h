// YV12 sources laid out exactly as the kernels read them, reference models of the
// YV12-source kernels written pixel by pixel from the layout, and the case table and driver
// that compare the kernels with them over the harness's sweeps and placements.
//
// A YV12 case is a KernelCase of the harness: factors hf x vf, SUM_AND_SHIFT (the table
// conversion, or the truncated block sums into YUY2), group the pixels of a SIMD group (RGB:
// in the Q13 form) and no leftover kernel (the whole pairs after the groups are done inline
// by the scalar arithmetic).
#ifndef NEMBRILL_TESTS_YV12MODEL_H
#define NEMBRILL_TESTS_YV12MODEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/Frames.h"
#include "support/KernelHarness.h"

// A source of width x rows pixels with luma pitch P: the Y plane of rows x P bytes, the V
// plane of rows/2 rows of P/2 bytes right after it, then the U plane. It starts misalign
// bytes past a 64-byte boundary and ends at the last chroma sample of the U plane's last
// row (width/2 bytes into it), so the sanitizer sees any read past the layout.
class Yv12Source {
public:
    Yv12Source(int width, int rows, int pitch, int misalign = 0);

    const BYTE* Data() const { return m_block.get() + m_misalign; }
    int Pitch() const { return m_pitch; }
    BYTE* Luma(int row) { return m_block.get() + m_misalign + static_cast<ptrdiff_t>(m_pitch) * row; }
    BYTE* V(int row) { return Luma(m_rows) + static_cast<ptrdiff_t>(m_pitch / 2) * row; }
    BYTE* U(int row) { return V(m_rows / 2) + static_cast<ptrdiff_t>(m_pitch / 2) * row; }

    // Noise over the whole buffer, padding included.
    void FillNoise(uint32_t seed);
    // Every luma sample y, every U sample u and every V sample v; padding left alone.
    void Fill(int y, int u, int v);

private:
    int m_width;
    int m_rows;
    int m_pitch;
    int m_misalign;
    size_t m_size;
    AlignedBlock m_block;
};

// One pixel in the Q13 form: floor(x * k / 8192) products, saturating sums.
void Q13FormModel(int y, int u, int v, int& blue, int& green, int& red);
// One pixel by the table conversion, from the entry formulas.
void TableConversionYv12Model(int y, int u, int v, int& blue, int& green, int& red);

// The YV12 kernels of one destination. packer: the RGB pixel; nullptr for YUY2.
class Yv12CaseTable : public ModelCheckedKernels {
public:
    Yv12CaseTable(const char* name, const PixelPacker* packer, std::vector<KernelCase> cases);

    const std::vector<KernelCase>& Cases() const { return m_cases; }
    const KernelCase& Find(ScaleKernelFn kernel) const;
    const PixelPacker* Packer() const { return m_packer; }
    int DstBytesPerPixel() const { return m_packer ? m_packer->bytesPerPixel : 2; }
    // Writes what the case's kernel writes; pitches resolved, the height signed.
    void Model(const KernelCase& kernelCase, const ModelArgs& args) const;

    const char* Name() const override { return m_name; }
    std::vector<Kernel> Kernels() const override;
    std::string CheckBriefly(size_t index) const override;
    std::string CheckWritesNothing(size_t index) const override;

private:
    const char* m_name;
    const PixelPacker* m_packer;
    std::vector<KernelCase> m_cases;
};

// One call of a case's kernel on a noise source of the given geometry and placement; the
// source's luma pitch from placement.srcPitch over hf x width bytes.
class Yv12Run {
public:
    Yv12Run(const Yv12CaseTable& table, const KernelCase& kernelCase, int width, int height,
            const Placement& placement);

    Yv12Source& Source() { return m_src; }
    // The destination block, guards included, after the kernel ran into a fresh one.
    std::vector<BYTE> Run() const;
    std::vector<BYTE> Model() const;
    // The first difference between the two, described; "" when they agree.
    std::string Check() const;
    // The Y plane, the luma pitch, the destination and its pitch are multiples of 16.
    bool AllFourAligned() const;

private:
    const Yv12CaseTable& m_table;
    const KernelCase& m_case;
    int m_width;
    int m_height;
    const Placement& m_placement;
    int m_srcPitch;
    int m_dstPitch;
    Yv12Source m_src;
};

// The luma pitch one byte past the source row (for a width of 16m: 16m + 1, its chroma
// pitch 8m), the Y plane, the destination and its pitch on 16 bytes.
extern const Placement kLumaPitchOnePast;
// The harness's placements and kLumaPitchOnePast.
const std::vector<Placement>& Yv12Placements();

// The engine the YV12 cases are called on.
const CQZ_Scale& Yv12Engine();

std::string CheckYv12Sweep(const Yv12CaseTable& table, const KernelCase& kernelCase, const Sweep& sweep);

#endif
