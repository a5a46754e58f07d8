// Runs a call and catches a processor fault (an access violation and the like) raised
// inside it: the call is abandoned and the caller goes on. Structured exception handling
// without compiler support: an exception record on the thread's handler chain whose handler
// jumps back into the guarding frame.
#ifndef NEMBRILL_FRAMEWORK_FAULTGUARD_H
#define NEMBRILL_FRAMEWORK_FAULTGUARD_H

// True when the call returned; false when a fault ended it.
bool RunCatchingFaults(void (*call)(void* context), void* context);

#endif
