// The denoise filter: YUY2 frames split into planes, each plane bordered and filtered by
// a 3x3 median or a 2x2 adaptive noise filter, then merged back.
#ifndef NEMBRILL_FILTER_CQZ_FILTER_H
#define NEMBRILL_FILTER_CQZ_FILTER_H

#include "nembrill/Types.h"
#include "primitives/ImgPrimitives.h"

// The noise level handed to the adaptive noise filter.
const float DENOISE_NOISE_LEVEL = 0.01f;

class CQZ_Filter final : public IQZ_Filter {
public:
    // Throws the int -1 when a buffer cannot be allocated.
    CQZ_Filter(int width, int height);
    ~CQZ_Filter();

    void ShowDemo(int, int) override;
    bool Filter(DenoiseMode mode, BYTE* src, int srcStep, BYTE* dst, int dstStep) override;

    ImgStatus DenoiseMedian(BYTE* src, int srcStep, BYTE* dst, int dstStep);
    ImgStatus DenoiseWiener(BYTE* src, int srcStep, BYTE* dst, int dstStep);

private:
    typedef ImgStatus (CQZ_Filter::*DenoiseRoutine)(BYTE* src, int srcStep, BYTE* dst, int dstStep);

    CQZ_Filter(const CQZ_Filter&) = delete;
    CQZ_Filter& operator=(const CQZ_Filter&) = delete;

    void FreeBuffers();
    ImgStatus SplitAndBorder(const BYTE* src, int srcStep);
    ImgStatus Merge(BYTE* dst, int dstStep);
    void CarryOddColumnIn(const BYTE* src, int srcStep);
    void CarryOddColumnOut(BYTE* dst, int dstStep) const;

    DenoiseRoutine m_pfnDenoiseMedian;
    DenoiseRoutine m_pfnDenoiseWiener;
    BYTE* m_pBorderY;
    BYTE* m_pWorkY;
    BYTE* m_pBorderU;
    BYTE* m_pWorkU;
    BYTE* m_pBorderV;
    BYTE* m_pWorkV;
    int m_nBorderYStep;
    int m_nWorkYStep;
    int m_nBorderUStep;
    int m_nWorkUStep;
    int m_nBorderVStep;
    int m_nWorkVStep;
    int m_nLumaScratchSize;
    int m_nChromaScratchSize;
    BYTE* m_pLumaScratch;
    BYTE* m_pChromaScratch;
    int m_nWidth;
    int m_nHeight;
};

#endif
