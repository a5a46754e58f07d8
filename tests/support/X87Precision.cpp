/*
 * Runs a scope under a chosen x87 precision: the constructor saves the whole control word and the
 * destructor puts it back, so nested scopes unwind in reverse order.
 */
#include "support/X87Precision.h"

namespace {

const unsigned short kPrecisionBits = 0x300;

#if defined(__GNUC__) && defined(__i386__)
unsigned short ReadControlWord()
{
    unsigned short word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

void WriteControlWord(unsigned short word)
{
    __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory");
}
#else
unsigned short ReadControlWord()
{
    return 0;
}

void WriteControlWord(unsigned short)
{
}
#endif

} // namespace

ScopedX87Precision::ScopedX87Precision(X87Precision precision) : m_saved(ReadControlWord())
{
    // Replaces the precision bits alone; the rounding mode and exception masks stay as they were
    // saved.
    WriteControlWord(static_cast<unsigned short>((m_saved & ~kPrecisionBits) | precision));
}

ScopedX87Precision::~ScopedX87Precision()
{
    WriteControlWord(m_saved);
}

int ScopedX87Precision::Current()
{
    return ReadControlWord() & kPrecisionBits;
}
