// GDI objects owned by framework objects: the handle is deleted with the object.
#ifndef NEMBRILL_FRAMEWORK_GDI_H
#define NEMBRILL_FRAMEWORK_GDI_H

#include <windows.h>

#include "framework/Object.h"

// Starts with a null handle and calls DeleteObject when destroyed, so code that stores a handle in
// m_hObject hands over its ownership.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() : m_hObject(nullptr) {}
    ~CGdiObject() override { DeleteObject(); }

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Hides the Win32 function of the same name inside the class, where that one needs the ::
    // prefix.
    BOOL DeleteObject();

    HGDIOBJ m_hObject;
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName);
};

#endif
