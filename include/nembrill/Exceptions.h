// Exceptions the library's constructors raise to a host: exhausted memory raises a
// pointer to a CMemoryException (catch (CMemoryException*)); the filter's constructor
// throws the int -1.
#ifndef NEMBRILL_EXCEPTIONS_H
#define NEMBRILL_EXCEPTIONS_H

class CException {
public:
    virtual ~CException() {}
};

class CMemoryException : public CException {
};

#endif
