// dropped_result.cpp: a program that drops the results of CommandStack's appends, which must
// not compile without a warning; with SILENCED, each drop is a (void) cast and it must.
#include <kolvex/command_stack.hpp>

#ifdef SILENCED
#define DROP (void)
#else
#define DROP
#endif

int main() {
  static std::int32_t buffer[kolvex::kStackSize];
  kolvex::CommandStack stack(buffer);
  stack.Init();
  DROP stack.Append(0x2000, 0xFAFB);
  DROP stack.AppendData(0x39, 0x341032, 4);
  DROP stack.MultiRead(0x39, 0, 0x341080, 2, 2);
  DROP stack.MultiWrite(0x39, 0, 0x341080, 2, 2, 0);
  DROP stack.ConditionalRead(0x39, 0, 0x34100E, 1);
  return 0;
}
