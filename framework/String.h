// ANSI string in the system code page; its buffer comes from the framework's allocator, so
// running out of memory raises CMemoryException*.
#ifndef NEMBRILL_FRAMEWORK_STRING_H
#define NEMBRILL_FRAMEWORK_STRING_H

#include <windows.h>

class CString {
public:
    CString();
    CString(LPCSTR text);
    // Converted from UTF-16 (a BSTR, say) into the system code page.
    explicit CString(LPCWSTR text);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(LPCSTR text);
    CString& operator+=(LPCSTR text);

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    char GetAt(int index) const { return m_pchData[index]; }
    operator LPCSTR() const { return m_pchData; }

    // printf-style; the string grows to whatever the format gives.
    void Format(LPCSTR format, ...);

private:
    void Assign(LPCSTR text, int length);
    void Append(LPCSTR text, int length);
    void Free();

    char* m_pchData;
    int m_nLength;
};

#endif
