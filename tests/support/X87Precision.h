// Sets the x87 precision control for a scope (32-bit x86 only; elsewhere nothing to set).
#ifndef NEMBRILL_TESTS_X87PRECISION_H
#define NEMBRILL_TESTS_X87PRECISION_H

enum X87Precision { X87_DOUBLE = 0x200, X87_EXTENDED = 0x300 };

class ScopedX87Precision {
public:
    explicit ScopedX87Precision(X87Precision precision);
    ~ScopedX87Precision();
    ScopedX87Precision(const ScopedX87Precision&) = delete;
    ScopedX87Precision& operator=(const ScopedX87Precision&) = delete;

    // The precision control bits now in force (0 where there is no x87 unit to ask).
    static int Current();

private:
    unsigned short m_saved;
};

#endif
