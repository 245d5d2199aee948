// kolvex.cpp: the C functions, each the command stack rules applied to the global fStack.
#include "kolvex/kolvex.h"

#include "kolvex/command_stack.hpp"

extern "C" {
int32_t fStack[KOLVEX_STACK_SIZE];
}

namespace {

kolvex::CommandStack GlobalStack() noexcept { return kolvex::CommandStack(fStack); }

}  // namespace

extern "C" {

void KolvexInit(void) { GlobalStack().Init(); }

void KolvexClear(void) { GlobalStack().Clear(); }

void KolvexAppend(int32_t cmd, int32_t addr) { GlobalStack().Append(cmd, addr); }

void KolvexAppendData(int32_t cmd, int32_t addr, int32_t data) {
  GlobalStack().AppendData(cmd, addr, data);
}

int32_t KolvexGet(int32_t capacity, int32_t* stack) { return GlobalStack().Get(capacity, stack); }

void KolvexPrint(void) { GlobalStack().Print(); }

void KolvexMultiRead(int32_t am, int32_t base, int32_t addr, int32_t count, int32_t increment) {
  GlobalStack().MultiRead(am, base, addr, count, increment);
}

void KolvexMultiWrite(int32_t am, int32_t base, int32_t addr, int32_t count, int32_t increment,
                      int32_t data) {
  GlobalStack().MultiWrite(am, base, addr, count, increment, data);
}

void KolvexConditionalRead(int32_t am, int32_t base, int32_t addr, int32_t data) {
  GlobalStack().ConditionalRead(am, base, addr, data);
}

}  // extern "C"
