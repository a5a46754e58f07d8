/*
 * Keeps text in a heap buffer of exactly its length plus the terminator, or in the shared
 * g_emptyString when there is none. Copying changes fill a new buffer before Free drops the old
 * one, while moves only exchange pointers.
 */
#include "framework/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/Memory.h"

namespace {

// Lets empty strings exist without an allocation; Free recognises it by address, since it must not
// reach AfxFree.
char g_emptyString[1] = {0};

char* NewBuffer(int length)
{
    char* buffer = static_cast<char*>(AfxAlloc(static_cast<size_t>(length) + 1));
    buffer[length] = 0;
    return buffer;
}

} // namespace

CString::CString() : m_pchData(g_emptyString), m_nLength(0) {}

CString::CString(LPCSTR text) : CString()
{
    if (text)
        Assign(text, static_cast<int>(std::strlen(text)));
}

CString::CString(LPCWSTR text) : CString()
{
    if (!text || !*text)
        return;
    // The length -1 makes the count include the terminator, so 1 means empty text and 0 a failure;
    // both leave the string empty.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return;
    char* buffer = NewBuffer(bytes - 1);
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, bytes, nullptr, nullptr);
    m_pchData = buffer;
    m_nLength = bytes - 1;
}

CString::CString(const CString& other) : CString()
{
    Assign(other.m_pchData, other.m_nLength);
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData), m_nLength(other.m_nLength)
{
    other.m_pchData = g_emptyString;
    other.m_nLength = 0;
}

CString::~CString()
{
    Free();
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        Assign(other.m_pchData, other.m_nLength);
    return *this;
}

// The old text passes to other, whose destructor frees it; moving a string onto itself changes
// nothing.
CString& CString::operator=(CString&& other) noexcept
{
    std::swap(m_pchData, other.m_pchData);
    std::swap(m_nLength, other.m_nLength);
    return *this;
}

CString& CString::operator=(LPCSTR text)
{
    Assign(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    if (text)
        Append(text, static_cast<int>(std::strlen(text)));
    return *this;
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    // The first pass only measures; a negative result is a formatting error and is treated like
    // empty output.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length <= 0) {
        *this = "";
        return;
    }
    char* buffer = NewBuffer(length);
    // The measuring pass used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(buffer, static_cast<size_t>(length) + 1, format, args);
    va_end(args);
    // Freed only after formatting, so the string's own text may be one of the arguments.
    Free();
    m_pchData = buffer;
    m_nLength = length;
}

// Allocates before it lets go of the old text, so a failure leaves the string as it was.
void CString::Assign(LPCSTR text, int length)
{
    char* buffer = g_emptyString;
    if (length > 0) {
        buffer = NewBuffer(length);
        std::memcpy(buffer, text, length);
    }
    Free();
    m_pchData = buffer;
    m_nLength = length;
}

void CString::Append(LPCSTR text, int length)
{
    if (length <= 0)
        return;
    const int joinedLength = m_nLength + length;
    char* buffer = NewBuffer(joinedLength);
    std::memcpy(buffer, m_pchData, m_nLength);
    std::memcpy(buffer + m_nLength, text, length);
    // Both copies are done by now, so text may point into this string's own buffer: appending "ab"
    // to itself copies 2 + 2 characters first.
    Free();
    m_pchData = buffer;
    m_nLength = joinedLength;
}

void CString::Free()
{
    if (m_pchData != g_emptyString)
        AfxFree(m_pchData);
    m_pchData = g_emptyString;
    m_nLength = 0;
}
