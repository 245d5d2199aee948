// runtime.h: the small run-time layer the self-test program runs on: console and wait.
#ifndef KOLVEX_SELFTEST_RUNTIME_H
#define KOLVEX_SELFTEST_RUNTIME_H

// Console text is the standard C printf on standard output, and the program entry is an
// ordinary main. The layer has no start-up step that can fail, so there is no exit path that
// ends the process before main runs.

// Waits at least `seconds` seconds, writing nothing. Returns at once for zero, negative or NaN.
void Delay(double seconds);

#endif  // KOLVEX_SELFTEST_RUNTIME_H
