// Exceptions the library's constructors raise to a host: exhausted memory raises a
// pointer to a CMemoryException (catch (CMemoryException*)); the filter's constructor
// throws the int -1. Which exports raise them, how a host catches them and what it may do
// with the caught object: see Exceptions in NembrillV2.h. CException and CMemoryException
// are MFC's names: a translation unit includes this header or MFC's, not both.
#ifndef NEMBRILL_EXCEPTIONS_H
#define NEMBRILL_EXCEPTIONS_H

class CException {
public:
    virtual ~CException() {}
};

class CMemoryException : public CException {
};

#endif
