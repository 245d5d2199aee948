// main.cpp: kolvex_cvi, the self-test of the command stack functions.
//
// Builds two fixed reference stacks and lists each, copies the second back out, checks the
// copy against fStack, waits 10 seconds and exits. It reads no argument, file or key.
// It is an ordinary main on the small run-time layer of runtime.h, whose start-up cannot fail,
// so the only exit codes are those FinishSelfTest returns.
#include <cstdint>

#include "kolvex/kolvex.h"
#include "runtime.h"
#include "self_test.h"

int main(int /*argc*/, char** /*argv*/) {
  const std::int32_t first_data = 1;
  const std::int32_t second_data = 0xFF;

  // The first reference stack: writes of the A24 (address modifier 0x39) module at 0x340000.
  KolvexInit();
  KolvexAppendData(0x39, 0x34103C, 0);
  KolvexAppendData(0x39, 0x341002, first_data);
  KolvexMultiWrite(0x39, 0, 0x341080, 32, 2, 0);
  KolvexAppendData(0x39, 0x341006, 0x80);
  KolvexAppendData(0x39, 0x341008, 0x80);
  KolvexAppendData(0x39, 0x341060, second_data);
  KolvexAppendData(0x39, 0x341032, 0x5000);
  KolvexAppendData(0x39, 0x341032, 4);
  KolvexAppendData(0x39, 0x341034, 4);
  KolvexPrint();

  // The second reference stack: writes, two conditional reads and a raw entry.
  KolvexInit();
  KolvexAppendData(0x39, 0x341032, 4);
  KolvexAppendData(0x39, 0x341034, 4);
  KolvexConditionalRead(0x39, 0, 0x34100E, 1);
  KolvexConditionalRead(0x39, 0, 0x340000, 0x4000000);
  KolvexAppend(0x2000, 0xFAFB);
  KolvexPrint();

  std::int32_t copy[KOLVEX_STACK_SIZE];
  const std::int32_t n = KolvexGet(KOLVEX_STACK_SIZE, copy);
  return kolvex::selftest::FinishSelfTest(copy, n, fStack, Delay);
}
