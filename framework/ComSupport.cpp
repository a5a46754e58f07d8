/*
 * Throws COM errors by value and builds BSTRs from ANSI text, measuring first and converting
 * second.
 */
#include "framework/ComSupport.h"

void AfxThrowComError(HRESULT hr)
{
    throw CComError(hr);
}

CComBSTR::CComBSTR(LPCSTR text) : m_str(nullptr)
{
    const int characters = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The count includes the terminator, for which SysAllocStringLen adds room itself: three
    // letters count as 4 and allocate 3.
    m_str = characters > 0 ? SysAllocStringLen(nullptr, characters - 1) : nullptr;
    if (!m_str)
        AfxThrowComError(E_OUTOFMEMORY);
    MultiByteToWideChar(CP_ACP, 0, text, -1, m_str, characters);
}
