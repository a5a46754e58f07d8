// A kernel that records how it was called, to put into table cells.
#ifndef NEMBRILL_TESTS_RECORDINGKERNEL_H
#define NEMBRILL_TESTS_RECORDINGKERNEL_H

#include "engine/CQZ_Scale.h"

struct KernelCall {
    int count = 0;
    int tag = -1;
    const CQZ_Scale* engine = nullptr;
    const BYTE* src = nullptr;
    int srcPitch = 0;
    BYTE* dst = nullptr;
    int width = 0;
    int height = 0;
    int dstPitch = 0;
};

// The last call of any recording kernel, and how many there were since the last reset.
extern KernelCall g_kernelCall;

void RecordKernelCall(int tag, const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                      int height, int dstPitch);

// Tag tells recording kernels in different cells apart.
template <int Tag = -1>
void RecordingKernel(const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width, int height,
                     int dstPitch)
{
    RecordKernelCall(Tag, engine, src, srcPitch, dst, width, height, dstPitch);
}

void FillEveryCell(CQZ_Scale& engine, ScaleKernelFn kernel);

#endif
