// self_test.h: the end of the self-test run (check of the copy, flush, wait, exit code).
#ifndef KOLVEX_SELFTEST_SELF_TEST_H
#define KOLVEX_SELFTEST_SELF_TEST_H

#include <cstdint>

namespace kolvex::selftest {

inline constexpr double kFinalWaitSeconds = 10.0;

// Compares copy[i] with buffer[i] for every i from 0 to n (none when n < 0) and writes one
// line "error i=%d 0x%04x 0x%04x \n" through printf for each element that differs, in
// increasing i, without stopping early. Returns the number of lines written. Both arrays must
// have at least n + 1 elements.
std::int32_t CheckCopy(const std::int32_t* copy, std::int32_t n, const std::int32_t* buffer);

// Runs the check, flushes standard output so that every line is out before the wait, then
// calls wait(kFinalWaitSeconds). Returns 0 when the copy succeeded (n >= 0), the check found no
// difference and all output was written, 1 otherwise.
int FinishSelfTest(const std::int32_t* copy, std::int32_t n, const std::int32_t* buffer,
                   void (*wait)(double seconds));

}  // namespace kolvex::selftest

#endif  // KOLVEX_SELFTEST_SELF_TEST_H
