// main.cpp: two C++ stacks side by side and the C functions, from an installed kolvex.
#include <kolvex/kolvex.h>
#include <kolvex/command_stack.hpp>

#include <algorithm>
#include <array>
#include <cstdio>

// The standard the project chose is the one it is compiled with.
static_assert(__cplusplus / 100 % 100 == EXPECTED_STANDARD, "kolvex changed the C++ standard");

int main() {
  std::array<std::int32_t, kolvex::kStackSize> readout{};
  std::int32_t setup[kolvex::kStackSize] = {};
  kolvex::CommandStack readout_stack(readout);
  kolvex::CommandStack setup_stack(setup);
  readout_stack.Init();
  setup_stack.Init();
  const bool ok = readout_stack.MultiRead(0x39, 0, 0x341080, 2, 2) &&
                  setup_stack.ConditionalRead(0x39, 0, 0x34100E, 1) &&
                  !setup_stack.MultiWrite(0x39, 0, 0, 1000, 2, 0);
  KolvexInit();
  KolvexMultiRead(0x39, 0, 0x341080, 2, 2);
  if (!ok || readout[0] != 9 || setup[0] != 11 || readout[6] != 0x139 || setup[7] != 0xA ||
      !std::equal(readout.begin(), readout.end(), fStack)) {
    std::printf("unexpected words\n");
    return 1;
  }
  std::printf("kolvex %s from C++%d: %d and %d words\n", KOLVEX_VERSION_STRING, EXPECTED_STANDARD,
              readout[0], setup[0]);
  return 0;
}
