// COM support: the COM error exception with its raise helpers, an owning interface pointer
// and an owned BSTR.
#ifndef NEMBRILL_FRAMEWORK_COMSUPPORT_H
#define NEMBRILL_FRAMEWORK_COMSUPPORT_H

#include <windows.h>
#include <oleauto.h>

// Thrown by value, caught by reference.
class CComError {
public:
    explicit CComError(HRESULT hr) : m_hr(hr) {}
    HRESULT Error() const { return m_hr; }

private:
    HRESULT m_hr;
};

[[noreturn]] void AfxThrowComError(HRESULT hr);

// Raises a COM error for a failing HRESULT; S_FALSE and other successes pass.
inline void AfxCheckHResult(HRESULT hr)
{
    if (FAILED(hr))
        AfxThrowComError(hr);
}

// Holds one reference to an interface and releases it when it goes.
template <typename T>
class CComPtr {
public:
    CComPtr() : p(nullptr) {}
    ~CComPtr() { Release(); }
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;

    void Release()
    {
        if (p) {
            p->Release();
            p = nullptr;
        }
    }
    // For an out parameter: lets go of the current interface first.
    T** Receive()
    {
        Release();
        return &p;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    T* operator->() const { return p; }
    operator T*() const { return p; }

private:
    T* p;
};

// A BSTR made from ANSI text in the system code page, freed when it goes. Raises a COM error
// (E_OUTOFMEMORY) when it cannot be allocated.
class CComBSTR {
public:
    explicit CComBSTR(LPCSTR text);
    CComBSTR() : m_str(nullptr) {}
    ~CComBSTR() { SysFreeString(m_str); }
    CComBSTR(const CComBSTR&) = delete;
    CComBSTR& operator=(const CComBSTR&) = delete;

    BSTR* Receive()
    {
        SysFreeString(m_str);
        m_str = nullptr;
        return &m_str;
    }
    // Hands the string over to the caller, who frees it.
    BSTR Detach()
    {
        BSTR text = m_str;
        m_str = nullptr;
        return text;
    }
    operator BSTR() const { return m_str; }

private:
    BSTR m_str;
};

#endif
