/*
 * Runs the kernel-table cell that a parameter record names, after checking its codes because the
 * table is indexed directly. A record passed to Transform serves that call alone and is not
 * stored; NULL selects the one SetParams kept.
 */
#include "engine/CQZ_ColorScale.h"

namespace {

bool IsBelow(int index, int count)
{
    // A negative index turns into a huge unsigned value, so one comparison refuses both ends.
    return static_cast<unsigned>(index) < static_cast<unsigned>(count);
}

bool NamesACell(const TRANSFORM_PARAMS& params)
{
    return IsBelow(params.nFilter, FILTER_COUNT) && IsBelow(params.nSrcFormat, FORMAT_COUNT)
        && IsBelow(params.nDstFormat, FORMAT_COUNT) && IsBelow(params.nMode, MODE_COUNT);
}

} // namespace

CQZ_ColorScale::CQZ_ColorScale() : m_hasParams(false)
{
}

CQZ_ColorScale::~CQZ_ColorScale() = default;

int CQZ_ColorScale::SetParams(const TRANSFORM_PARAMS* params)
{
    if (!params)
        return 0;
    // The record is copied but not the frames, which must still exist when Transform(NULL) runs.
    m_params = *params;
    m_hasParams = true;
    return 1;
}

int CQZ_ColorScale::Transform(const TRANSFORM_PARAMS* params)
{
    if (!params && !m_hasParams)
        return 0;
    const TRANSFORM_PARAMS& p = params ? *params : m_params;
    if (!NamesACell(p) || !p.pSrc || !p.pDst)
        return 0;
    m_kernelTable[p.nFilter][p.nSrcFormat][p.nDstFormat][p.nMode](*this, p.pSrc, p.nSrcPitch, p.pDst, p.nWidth,
                                                                   p.nHeight, p.nDstPitch);
    return 1;
}

int CQZ_ColorScale::Reserved(int, int, int)
{
    return 0;
}
