/*
 * Each recorded call overwrites the arguments of the one before in g_kernelCall and raises its
 * count, so a test sees the last call in full and the number of calls.
 */
#include "support/RecordingKernel.h"

KernelCall g_kernelCall;

void RecordKernelCall(int tag, const CQZ_Scale& engine, const BYTE* src, int srcPitch, BYTE* dst, int width,
                      int height, int dstPitch)
{
    g_kernelCall.count++;
    g_kernelCall.tag = tag;
    // Keeps the address only, so it is good for as long as the engine lives.
    g_kernelCall.engine = &engine;
    g_kernelCall.src = src;
    g_kernelCall.srcPitch = srcPitch;
    g_kernelCall.dst = dst;
    g_kernelCall.width = width;
    g_kernelCall.height = height;
    g_kernelCall.dstPitch = dstPitch;
}

void FillEveryCell(CQZ_Scale& engine, ScaleKernelFn kernel)
{
    // Walks the four-dimensional table as one flat run of KERNEL_CELL_COUNT cells.
    ScaleKernelFn* cells = &engine.m_kernelTable[0][0][0][0];
    for (int i = 0; i < KERNEL_CELL_COUNT; ++i)
        cells[i] = kernel;
}
