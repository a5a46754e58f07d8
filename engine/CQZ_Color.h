// The colour-conversion object, and the forwarding of the six IQZ_Color operations to the
// engine that every class joining an interface (first base) with CQZ_Scale (second base)
// shares.
#ifndef NEMBRILL_ENGINE_CQZ_COLOR_H
#define NEMBRILL_ENGINE_CQZ_COLOR_H

#include "engine/CQZ_Scale.h"
#include "nembrill/Types.h"

// Interface declares the six IQZ_Color operations as its first slots; each override runs
// the engine's implementation, so a call through either base does the same.
template <class Interface>
class CQZ_ColorForwarding : public Interface, public CQZ_Scale {
public:
    void YUY2ToRGB32(const BYTE* src, BYTE* dst, int width, int height) override
    {
        CQZ_Scale::YUY2ToRGB32(src, dst, width, height);
    }
    void YUY2ToRGB24(const BYTE* src, BYTE* dst, int width, int height) override
    {
        CQZ_Scale::YUY2ToRGB24(src, dst, width, height);
    }
    void RGB24ToYUY2(const BYTE* src, BYTE* dst, int width, int height) override
    {
        CQZ_Scale::RGB24ToYUY2(src, dst, width, height);
    }
    void YV12ToRGB24(const BYTE* src, BYTE* dst, int width, int height) override
    {
        CQZ_Scale::YV12ToRGB24(src, dst, width, height);
    }
    void YV12ToYUY2(const BYTE* src, BYTE* dst, int width, int height) override
    {
        CQZ_Scale::YV12ToYUY2(src, dst, width, height);
    }
    int Convert(ColorConversion type, const BYTE* src, int srcPitch, BYTE* dst, int dstPitch, int width,
                int height) override
    {
        return CQZ_Scale::Convert(type, src, srcPitch, dst, dstPitch, width, height);
    }
};

class CQZ_Color : public CQZ_ColorForwarding<IQZ_Color> {
public:
    CQZ_Color();
    ~CQZ_Color();
};

#endif
