// self_test.cpp: the check of the copied-back stack and the end of the self-test run.
#include "self_test.h"

#include <cstdio>

namespace kolvex::selftest {

std::int32_t CheckCopy(const std::int32_t* copy, std::int32_t n, const std::int32_t* buffer) {
  std::int32_t differences = 0;
  for (std::int32_t i = 0; i <= n; ++i) {
    if (copy[i] != buffer[i]) {
      std::printf("error i=%d 0x%04x 0x%04x \n", static_cast<int>(i),
                  static_cast<unsigned int>(copy[i]), static_cast<unsigned int>(buffer[i]));
      ++differences;
    }
  }
  return differences;
}

int FinishSelfTest(const std::int32_t* copy, std::int32_t n, const std::int32_t* buffer,
                   void (*wait)(double seconds)) {
  const bool copy_matches = CheckCopy(copy, n, buffer) == 0;
  // A copy that failed leaves nothing to compare; that is a failure, not a pass.
  const bool copied = n >= 0;
  if (!copied) {
    std::fprintf(stderr, "the stack could not be copied back (KolvexGet returned %d)\n",
                 static_cast<int>(n));
  }
  // A full disk or a closed console shows up here at the latest.
  const bool output_written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  wait(kFinalWaitSeconds);
  return copied && copy_matches && output_written ? 0 : 1;
}

}  // namespace kolvex::selftest
