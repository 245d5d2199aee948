// kolvex.cpp: the C functions, each the command stack rules applied to the global fStack.
#include "kolvex/kolvex.h"

#include "kolvex/command_stack.hpp"
#include "listing.hpp"

extern "C" {
int32_t fStack[KOLVEX_STACK_SIZE];
}

namespace {

kolvex::CommandStack GlobalStack() noexcept { return kolvex::CommandStack(fStack); }

kolvex::CommandStack StackOn(int32_t* stack) noexcept {
  return kolvex::CommandStack::OnBuffer(stack);
}

// Get only reads the buffer, so a caller's const buffer is safe with it.
kolvex::CommandStack ReadOnlyStackOn(const int32_t* stack) noexcept {
  return kolvex::CommandStack::OnBuffer(const_cast<int32_t*>(stack));
}

}  // namespace

extern "C" {

void KolvexInit(void) { GlobalStack().Init(); }

void KolvexClear(void) { GlobalStack().Clear(); }

void KolvexAppend(int32_t cmd, int32_t addr) { GlobalStack().Append(cmd, addr); }

void KolvexAppendData(int32_t cmd, int32_t addr, int32_t data) {
  GlobalStack().AppendData(cmd, addr, data);
}

int32_t KolvexGet(int32_t capacity, int32_t* stack) { return GlobalStack().Get(capacity, stack); }

void KolvexPrint(void) { kolvex::PrintListing(fStack); }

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

void KolvexStackInit(int32_t* stack) {
  if (stack != nullptr) {
    StackOn(stack).Init();
  }
}

void KolvexStackClear(int32_t* stack) {
  if (stack != nullptr) {
    StackOn(stack).Clear();
  }
}

int32_t KolvexStackAppend(int32_t* stack, int32_t cmd, int32_t addr) {
  return stack != nullptr && StackOn(stack).Append(cmd, addr);
}

int32_t KolvexStackAppendData(int32_t* stack, int32_t cmd, int32_t addr, int32_t data) {
  return stack != nullptr && StackOn(stack).AppendData(cmd, addr, data);
}

int32_t KolvexStackMultiRead(int32_t* stack, int32_t am, int32_t base, int32_t addr, int32_t count,
                             int32_t increment) {
  return stack != nullptr && StackOn(stack).MultiRead(am, base, addr, count, increment);
}

int32_t KolvexStackMultiWrite(int32_t* stack, int32_t am, int32_t base, int32_t addr, int32_t count,
                              int32_t increment, int32_t data) {
  return stack != nullptr && StackOn(stack).MultiWrite(am, base, addr, count, increment, data);
}

int32_t KolvexStackConditionalRead(int32_t* stack, int32_t am, int32_t base, int32_t addr,
                                   int32_t data) {
  return stack != nullptr && StackOn(stack).ConditionalRead(am, base, addr, data);
}

int32_t KolvexStackGet(const int32_t* stack, int32_t capacity, int32_t* copy) {
  return stack == nullptr ? -1 : ReadOnlyStackOn(stack).Get(capacity, copy);
}

void KolvexStackPrint(const int32_t* stack) {
  if (stack != nullptr) {
    kolvex::PrintListing(stack);
  }
}

int32_t KolvexStackListing(const int32_t* stack, char* text, int32_t size) {
  return stack == nullptr ? -1 : kolvex::WriteListing(stack, text, size);
}

const char* KolvexVersion(void) { return KOLVEX_VERSION_STRING; }

// fStack is not bound locally: in a shared library this is the address the dynamic linker gave
// it, which is the program's copy when the program names fStack itself.
int32_t* KolvexGlobalStack(void) { return fStack; }

}  // extern "C"
