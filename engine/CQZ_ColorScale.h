// The object that runs any kernel-table cell named by a TRANSFORM_PARAMS record.
#ifndef NEMBRILL_ENGINE_CQZ_COLORSCALE_H
#define NEMBRILL_ENGINE_CQZ_COLORSCALE_H

#include "engine/CQZ_Scale.h"
#include "nembrill/Types.h"

class CQZ_ColorScale : public IQZ_ScaleAndTransform, public CQZ_Scale {
public:
    CQZ_ColorScale();
    ~CQZ_ColorScale();

    int SetParams(const TRANSFORM_PARAMS* params) override;
    // 0, writing nothing, for a record outside the table or without both frames, and for
    // NULL before any SetParams.
    int Transform(const TRANSFORM_PARAMS* params) override;
    int Reserved(int a, int b, int c) override;

    // The last record SetParams stored; undefined until then.
    TRANSFORM_PARAMS m_params;

private:
    bool m_hasParams;
};

#endif
