/*
 * Denoises YUY2 frames of one fixed size in buffers that the constructor allocates once. Filter
 * picks a routine by mode; both routines run SplitAndBorder, filter the bordered planes back into
 * the working planes and finish in Merge. The working planes thus hold first the raw split and
 * then the filtered result, so calls on one object must not overlap. The first status other than
 * IMG_OK ends the chain, and the destination is not touched before Merge. With an odd width the
 * last pixel travels beside the plane conversions, through CarryOddColumnIn and CarryOddColumnOut.
 */
#include "filter/CQZ_Filter.h"

#include <climits>
#include <cstddef>

#include "filter/FilterDemo.h"

namespace {

const int kMedianMask = 3;
const int kWienerMask = 2;
// With masks of 3 and 2 this anchor keeps the window within one pixel of the current one, which is
// why a one-pixel border is enough. A larger mask would need a wider border in Bordered, Interior
// and SplitAndBorder alike.
const int kAnchor = 1;

// A plane side with its one-pixel border on both ends; a side too large for that gives
// a size no allocation accepts.
int Bordered(int side)
{
    // Comparing before adding keeps a side near INT_MAX from overflowing.
    return side <= INT_MAX - 2 ? side + 2 : -1;
}

// A one-row plane long enough for size bytes.
BYTE* AllocScratch(int size)
{
    int unusedStep;
    return ImgPlaneAlloc8u(size, 1, &unusedStep);
}

// Skips the top border row and the left border column: with a step of 736 the first image pixel is
// at byte 737. The filters may then reach one pixel outside the image and still read border.
const BYTE* Interior(const BYTE* bordered, int step)
{
    return bordered + step + 1;
}

} // namespace

CQZ_Filter::CQZ_Filter(int width, int height)
{
    ImgInitDispatch();
    m_nWidth = width;
    m_nHeight = height;
    m_pfnDenoiseMedian = &CQZ_Filter::DenoiseMedian;
    m_pfnDenoiseWiener = &CQZ_Filter::DenoiseWiener;
    m_pBorderY = m_pWorkY = m_pBorderU = m_pWorkU = m_pBorderV = m_pWorkV = nullptr;
    m_pLumaScratch = m_pChromaScratch = nullptr;
    m_nLumaScratchSize = m_nChromaScratchSize = 0;

    // YUY2 halves chroma across but not down, so the chroma planes have half the width and the
    // full height.
    const int chromaWidth = width >> 1;
    m_pBorderY = ImgPlaneAlloc8u(Bordered(width), Bordered(height), &m_nBorderYStep);
    m_pBorderU = ImgPlaneAlloc8u(Bordered(chromaWidth), Bordered(height), &m_nBorderUStep);
    m_pBorderV = ImgPlaneAlloc8u(Bordered(chromaWidth), Bordered(height), &m_nBorderVStep);
    // The working planes hold no border but get the bordered size all the same. CarryOddColumnIn
    // relies on the extra chroma column: a width of 721 gives 360 chroma columns in a plane 362
    // wide, and column 360 is the spare one.
    m_pWorkY = ImgPlaneAlloc8u(Bordered(width), Bordered(height), &m_nWorkYStep);
    m_pWorkU = ImgPlaneAlloc8u(Bordered(chromaWidth), Bordered(height), &m_nWorkUStep);
    m_pWorkV = ImgPlaneAlloc8u(Bordered(chromaWidth), Bordered(height), &m_nWorkVStep);

    ImgWienerBufferSize(width, height, kWienerMask, kWienerMask, 1, &m_nLumaScratchSize);
    m_pLumaScratch = AllocScratch(m_nLumaScratchSize);
    // One chroma scratch buffer is enough for both U and V, because DenoiseWiener filters them one
    // after the other.
    ImgWienerBufferSize(width / 2, height, kWienerMask, kWienerMask, 1, &m_nChromaScratchSize);
    m_pChromaScratch = AllocScratch(m_nChromaScratchSize);

    if (!m_pBorderY || !m_pBorderU || !m_pBorderV || !m_pWorkY || !m_pWorkU || !m_pWorkV || !m_pLumaScratch
        || !m_pChromaScratch) {
        // The destructor does not run for an object whose constructor throws, so whatever was
        // allocated has to be freed here.
        FreeBuffers();
        throw -1;
    }
}

CQZ_Filter::~CQZ_Filter()
{
    FreeBuffers();
}

void CQZ_Filter::FreeBuffers()
{
    // Holds the addresses of the members, not their values, so that the loop can null each pointer
    // it frees. Null entries are skipped, which lets this run on a partly allocated object. A new
    // buffer member must be added to this list.
    BYTE** const buffers[] = {&m_pBorderY, &m_pBorderU, &m_pBorderV, &m_pWorkY,
                              &m_pWorkU,   &m_pWorkV,   &m_pLumaScratch, &m_pChromaScratch};
    for (BYTE** buffer : buffers) {
        if (*buffer) {
            ImgFree(*buffer);
            *buffer = nullptr;
        }
    }
}

void CQZ_Filter::ShowDemo(int, int)
{
    ShowFilterDemo();
}

bool CQZ_Filter::Filter(DenoiseMode mode, BYTE* src, int srcStep, BYTE* dst, int dstStep)
{
    if (!src || !dst || !m_pBorderY)
        return false;
    // Any mode other than DENOISE_WIENER selects the median.
    const DenoiseRoutine routine = mode == DENOISE_WIENER ? m_pfnDenoiseWiener : m_pfnDenoiseMedian;
    return (this->*routine)(src, srcStep, dst, dstStep) == IMG_OK;
}

// Reads the bordered planes and writes the working ones, so no pixel is filtered from already
// filtered neighbours. Each step runs only if the one before it succeeded.
ImgStatus CQZ_Filter::DenoiseMedian(BYTE* src, int srcStep, BYTE* dst, int dstStep)
{
    const int chromaWidth = m_nWidth >> 1;
    ImgStatus status = SplitAndBorder(src, srcStep);
    if (status == IMG_OK)
        status = ImgMedianFilter8u(Interior(m_pBorderY, m_nBorderYStep), m_nBorderYStep, m_pWorkY, m_nWorkYStep,
                                   m_nWidth, m_nHeight, kMedianMask, kMedianMask, kAnchor, kAnchor);
    if (status == IMG_OK)
        status = ImgMedianFilter8u(Interior(m_pBorderU, m_nBorderUStep), m_nBorderUStep, m_pWorkU, m_nWorkUStep,
                                   chromaWidth, m_nHeight, kMedianMask, kMedianMask, kAnchor, kAnchor);
    if (status == IMG_OK)
        status = ImgMedianFilter8u(Interior(m_pBorderV, m_nBorderVStep), m_nBorderVStep, m_pWorkV, m_nWorkVStep,
                                   chromaWidth, m_nHeight, kMedianMask, kMedianMask, kAnchor, kAnchor);
    return status == IMG_OK ? Merge(dst, dstStep) : status;
}

ImgStatus CQZ_Filter::DenoiseWiener(BYTE* src, int srcStep, BYTE* dst, int dstStep)
{
    const int chromaWidth = m_nWidth >> 1;
    // One local copy of the constant is passed by address to the Y, U and V calls in turn.
    float noise = DENOISE_NOISE_LEVEL;
    ImgStatus status = SplitAndBorder(src, srcStep);
    if (status == IMG_OK)
        status = ImgWienerFilter8u(Interior(m_pBorderY, m_nBorderYStep), m_nBorderYStep, m_pWorkY, m_nWorkYStep,
                                   m_nWidth, m_nHeight, kWienerMask, kWienerMask, kAnchor, kAnchor, &noise,
                                   m_pLumaScratch);
    if (status == IMG_OK)
        status = ImgWienerFilter8u(Interior(m_pBorderU, m_nBorderUStep), m_nBorderUStep, m_pWorkU, m_nWorkUStep,
                                   chromaWidth, m_nHeight, kWienerMask, kWienerMask, kAnchor, kAnchor, &noise,
                                   m_pChromaScratch);
    if (status == IMG_OK)
        status = ImgWienerFilter8u(Interior(m_pBorderV, m_nBorderVStep), m_nBorderVStep, m_pWorkV, m_nWorkVStep,
                                   chromaWidth, m_nHeight, kWienerMask, kWienerMask, kAnchor, kAnchor, &noise,
                                   m_pChromaScratch);
    return status == IMG_OK ? Merge(dst, dstStep) : status;
}

// The frame into the working planes, then each working plane framed into its bordered one.
ImgStatus CQZ_Filter::SplitAndBorder(const BYTE* src, int srcStep)
{
    BYTE* const planes[3] = {m_pWorkY, m_pWorkU, m_pWorkV};
    const int steps[3] = {m_nWorkYStep, m_nWorkUStep, m_nWorkVStep};
    ImgStatus status = ImgYUY2ToPlanar422(src, srcStep, planes, steps, m_nWidth, m_nHeight);
    if (status != IMG_OK)
        return status;
    // Has to come after the split and before the borders: the luma border is extended from the
    // last column, which for an odd width is filled in here.
    CarryOddColumnIn(src, srcStep);
    const int chromaWidth = m_nWidth >> 1;
    // The offsets of 1 put the image where Interior expects it. The chroma calls below use
    // chromaWidth, so the spare U column stays out of the bordered plane.
    status = ImgCopyExtendBorder8u(m_pWorkY, m_nWorkYStep, m_nWidth, m_nHeight, m_pBorderY, m_nBorderYStep,
                                   m_nWidth + 2, m_nHeight + 2, 1, 1);
    if (status == IMG_OK)
        status = ImgCopyExtendBorder8u(m_pWorkU, m_nWorkUStep, chromaWidth, m_nHeight, m_pBorderU, m_nBorderUStep,
                                       chromaWidth + 2, m_nHeight + 2, 1, 1);
    if (status == IMG_OK)
        status = ImgCopyExtendBorder8u(m_pWorkV, m_nWorkVStep, chromaWidth, m_nHeight, m_pBorderV, m_nBorderVStep,
                                       chromaWidth + 2, m_nHeight + 2, 1, 1);
    return status;
}

ImgStatus CQZ_Filter::Merge(BYTE* dst, int dstStep)
{
    const BYTE* const planes[3] = {m_pWorkY, m_pWorkU, m_pWorkV};
    const int steps[3] = {m_nWorkYStep, m_nWorkUStep, m_nWorkVStep};
    const ImgStatus status = ImgPlanar422ToYUY2(planes, steps, dst, dstStep, m_nWidth, m_nHeight);
    // The last pixel is written after the conversion, and only if that succeeded.
    if (status == IMG_OK)
        CarryOddColumnOut(dst, dstStep);
    return status;
}

// With an odd width the split leaves out the last pixel: its luma joins the luma plane as
// its last column and its unpaired chroma byte waits in the spare column of the U plane,
// which nothing else reads or writes.
void CQZ_Filter::CarryOddColumnIn(const BYTE* src, int srcStep)
{
    if (m_nWidth % 2 == 0)
        return;
    // For a width of 5, last is 4 and spare is 2: bytes 8 and 9 of each row go to luma column 4
    // and U column 2. The row offsets are widened to ptrdiff_t before multiplying, so they are not
    // limited to int.
    const int last = m_nWidth - 1;
    const int spare = m_nWidth >> 1;
    for (int r = 0; r < m_nHeight; ++r) {
        const BYTE* s = src + static_cast<ptrdiff_t>(srcStep) * r;
        m_pWorkY[static_cast<ptrdiff_t>(m_nWorkYStep) * r + last] = s[2 * last];
        m_pWorkU[static_cast<ptrdiff_t>(m_nWorkUStep) * r + spare] = s[2 * last + 1];
    }
}

// The luma byte written back has been through the filter, since the luma calls cover the full
// width; the chroma byte returns unfiltered.
void CQZ_Filter::CarryOddColumnOut(BYTE* dst, int dstStep) const
{
    if (m_nWidth % 2 == 0)
        return;
    const int last = m_nWidth - 1;
    const int spare = m_nWidth >> 1;
    for (int r = 0; r < m_nHeight; ++r) {
        BYTE* d = dst + static_cast<ptrdiff_t>(dstStep) * r;
        d[2 * last] = m_pWorkY[static_cast<ptrdiff_t>(m_nWorkYStep) * r + last];
        d[2 * last + 1] = m_pWorkU[static_cast<ptrdiff_t>(m_nWorkUStep) * r + spare];
    }
}
