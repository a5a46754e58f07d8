// A host of the platform's own compiler ABI that links NembrillV2.lib instead of looking
// the exports up: it calls all ten and one slot of every interface they hand out, so the
// decorated names, the import library and the interfaces' slot layout are checked together.
#define NEMBRILL_IMPORTS
#include "NembrillV2.h"

#include <string.h>

#include "Checks.h"

namespace {

// Two YUY2 pixels in the byte order Y, U, Y, V. Luma 235 is white in video range, and chroma 128
// is neutral.
const BYTE kWhiteYuy2Pair[4] = {235, 128, 235, 128};

void ColorObject(Checks& check)
{
    IQZ_Color* color = static_cast<IQZ_Color*>(QZColor_Create(QZCOLOR_VERSION));
    BYTE rgb32[8] = {0};
    if (color)
        color->YUY2ToRGB32(kWhiteYuy2Pair, rgb32, 2, 1);
    bool white = color != nullptr;
    // The fourth byte of each RGB32 pixel is not compared. The colour bytes may fall a little
    // short of 255, which leaves room for rounding in the conversion.
    for (int i = 0; i < 8; ++i)
        white = white && (i % 4 == 3 || rgb32[i] >= 250);
    check(white, "QZColor_Create, IQZ_Color::YUY2ToRGB32: a white pair becomes two white pixels");
    check(QZColor_Release(color, QZCOLOR_VERSION) == 1, "QZColor_Release");
}

void ScaleObject(Checks& check)
{
    IQZ_Scale* scale = static_cast<IQZ_Scale*>(QZScale_Create(QZSCALE_VERSION));
    // All four pixels are 10, 20, 30, so the average of a channel is the value itself, for example
    // 40 / 4 = 10 for the first, and rounding cannot change the result.
    const BYTE src[12] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    BYTE dst[3] = {0};
    check(scale && scale->Scale(src, 2, 2, 0, dst, 1, 1, 0, PF_RGB24, FILTER_AVERAGE) == 1 && dst[0] == 10
              && dst[1] == 20 && dst[2] == 30,
          "QZScale_Create, IQZ_Scale::Scale: a flat 2x2 RGB24 frame halves to its colour");
    check(QZScale_Release(scale, QZSCALE_VERSION) == 1, "QZScale_Release");
}

void ScaleAndTransformObject(Checks& check)
{
    IQZ_ScaleAndTransform* transform =
        static_cast<IQZ_ScaleAndTransform*>(QZScaleAndTransform_Create(QZSCALEANDTRANSFORM_VERSION));
    const BYTE src[6] = {1, 2, 3, 4, 5, 6};
    BYTE dst[6] = {0};
    // One row of two RGB24 pixels takes 2 * 3 = 6 bytes, which is the pitch on both sides. Equal
    // formats and a 1x1 scale leave a plain copy, so the destination must match the source byte
    // for byte.
    const TRANSFORM_PARAMS params = {PF_RGB24, PF_RGB24, src, 6, dst, 6, 2, 1, SCALE_1X1, FILTER_DROP};
    // SetParams has to run before Transform, and the && keeps that order and skips Transform if
    // the parameters are refused.
    check(transform && transform->SetParams(&params) == 1 && transform->Transform(nullptr) == 1
              && memcmp(src, dst, sizeof(dst)) == 0,
          "QZScaleAndTransform_Create, IQZ_ScaleAndTransform::SetParams and Transform copy an RGB24 row");
    check(QZScaleAndTransform_Release(transform, QZSCALEANDTRANSFORM_VERSION) == 1, "QZScaleAndTransform_Release");
}

void FilterObject(Checks& check)
{
    const int width = 16;
    const int height = 4;
    IQZ_Filter* filter = static_cast<IQZ_Filter*>(QZFilter_Create(QZFILTER_VERSION, width, height));
    // YUY2 takes two bytes a pixel, so a row is 32 bytes and the frame 32 * 4 = 128.
    BYTE frame[width * height * 2];
    BYTE denoised[width * height * 2];
    for (int i = 0; i < width * height * 2; i += 4)
        memcpy(frame + i, kWhiteYuy2Pair, 4);
    // The median of equal samples is that same sample, so a flat frame has to come back unchanged,
    // edges included.
    check(filter && filter->Filter(DENOISE_MEDIAN, frame, width * 2, denoised, width * 2)
              && memcmp(frame, denoised, sizeof(frame)) == 0,
          "QZFilter_Create, IQZ_Filter::Filter: a flat frame comes out unchanged");
    check(QZFilter_Release(filter, QZFILTER_VERSION) == 1, "QZFilter_Release");
}

void VersionTwoRenderer(Checks& check)
{
    INembrill2* renderer = static_cast<INembrill2*>(Nembrill_Create(NEMBRILL2_VERSION));
    // The desktop window always exists, so the host gets a valid handle without registering or
    // creating a window, and has none to destroy.
    HWND window = GetDesktopWindow();
    // The order of the operands is part of the test: the window must be null before SetWindow and
    // the given handle after it. No surface has been created, so the format asked for is PF_NONE.
    check(renderer && renderer->GetWindow() == nullptr && SUCCEEDED(renderer->SetWindow(window))
              && renderer->GetWindow() == window && renderer->GetFormat(FIRST_SURFACE_KEY) == PF_NONE,
          "Nembrill_Create, INembrill2::SetWindow, GetWindow and GetFormat");
    check(Nembrill_Release(renderer, NEMBRILL2_VERSION) == 1, "Nembrill_Release");
}

} // namespace

// Each function creates, uses and releases its own object, so a failed check does not keep the
// later ones from running. The exit code is the number of failed checks.
int main()
{
    Checks check("platform-ABI host, import library");
    ColorObject(check);
    ScaleObject(check);
    ScaleAndTransformObject(check);
    FilterObject(check);
    VersionTwoRenderer(check);
    return check.Summary();
}
