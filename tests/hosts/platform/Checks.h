// A host's checks: each prints its outcome; the host's exit code is the number that failed.
#ifndef NEMBRILL_TESTS_HOSTS_CHECKS_H
#define NEMBRILL_TESTS_HOSTS_CHECKS_H

#include <stdio.h>

class Checks {
public:
    explicit Checks(const char* host) : m_host(host), m_passed(0), m_failed(0) {}

    bool operator()(bool passed, const char* what)
    {
        printf("%s: %s\n", passed ? "ok" : "FAILED", what);
        ++(passed ? m_passed : m_failed);
        return passed;
    }

    int Summary() const
    {
        printf("%s: %d of %d checks passed\n", m_host, m_passed, m_passed + m_failed);
        return m_failed;
    }

private:
    const char* m_host;
    int m_passed;
    int m_failed;
};

#endif
