// The exceptions the factories let out reach the host as the platform compiler's own C++
// exceptions: the structured exception 0xE06D7363 with its throw information.
#ifndef NEMBRILL_FRAME_HOSTEXCEPTION_H
#define NEMBRILL_FRAME_HOSTEXCEPTION_H

#include "nembrill/Exceptions.h"

// One exception on its way to the host; trivially destructible, so nothing of the library
// is left to unwind when it is raised.
class HostException {
public:
    static HostException OfInt(int value);
    static HostException OfMemory(CMemoryException* exception);

    // Raises the exception on the host's side; the host's handler unwinds the frames from
    // here up to its catch without running anything in them.
    [[noreturn]] void Raise();

private:
    const void* m_throwInfo;
    union {
        int value;
        CMemoryException* memory;
    } m_object;
};

// Runs body and returns its result. An exception it lets out is caught here, after the
// library's own frames have unwound (locks released, partial objects freed), and raised
// again in the host's model; anything else ends the process.
template <typename Body>
auto AtExportBoundary(Body body) noexcept -> decltype(body())
{
    HostException pending;
    try {
        return body();
    } catch (int value) {
        pending = HostException::OfInt(value);
    } catch (CMemoryException* exception) {
        pending = HostException::OfMemory(exception);
    }
    pending.Raise();
}

#endif
