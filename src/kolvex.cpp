// kolvex.cpp: the C functions, each the stack rules applied to fStack or to a caller's buffer.
#include "kolvex/kolvex.h"

#include "listing.hpp"
#include "stack_rules.hpp"

extern "C" {
// Element 0 holds N, the index of the last element in use. Static storage starts as zeros, so N is
// 0 until the first KolvexInit; an append made before it would start at element 1, without the
// leading 0 word that KolvexInit puts there.
int32_t fStack[KOLVEX_STACK_SIZE];
}

namespace rules = kolvex::rules;

extern "C" {

void KolvexInit(void) { rules::Init(fStack); }

void KolvexClear(void) { KolvexInit(); }

// The rule's result is dropped: an entry takes 4 words, so with N above 995 the call leaves fStack
// unchanged and the caller is not told. KolvexStackAppend reports the same refusal as 0.
void KolvexAppend(int32_t cmd, int32_t addr) { rules::Append(fStack, cmd, addr); }

void KolvexAppendData(int32_t cmd, int32_t addr, int32_t data) {
  rules::AppendData(fStack, cmd, addr, data);
}

int32_t KolvexGet(int32_t capacity, int32_t* stack) { return rules::Get(fStack, capacity, stack); }

void KolvexPrint(void) { kolvex::PrintListing(fStack); }

void KolvexMultiRead(int32_t am, int32_t base, int32_t addr, int32_t count, int32_t increment) {
  rules::MultiRead(fStack, am, base, addr, count, increment);
}

void KolvexMultiWrite(int32_t am, int32_t base, int32_t addr, int32_t count, int32_t increment,
                      int32_t data) {
  rules::MultiWrite(fStack, am, base, addr, count, increment, data);
}

// The address is base | addr here, while the multi calls add the two. Base 0x341000 with addr
// 0x1000 gives 0x341000 here but 0x342000 there.
void KolvexConditionalRead(int32_t am, int32_t base, int32_t addr, int32_t data) {
  rules::ConditionalRead(fStack, am, base, addr, data);
}

void KolvexStackInit(int32_t* stack) {
  if (stack != nullptr) {
    rules::Init(stack);
  }
}

void KolvexStackClear(int32_t* stack) { KolvexStackInit(stack); }

// The null test comes first because the rule reads stack[0] at once. A result of 0 therefore means
// either a null stack or a refused append, and 1 means that the entry went in.
int32_t KolvexStackAppend(int32_t* stack, int32_t cmd, int32_t addr) {
  return stack != nullptr && rules::Append(stack, cmd, addr);
}

int32_t KolvexStackAppendData(int32_t* stack, int32_t cmd, int32_t addr, int32_t data) {
  return stack != nullptr && rules::AppendData(stack, cmd, addr, data);
}

int32_t KolvexStackMultiRead(int32_t* stack, int32_t am, int32_t base, int32_t addr, int32_t count,
                             int32_t increment) {
  return stack != nullptr && rules::MultiRead(stack, am, base, addr, count, increment);
}

int32_t KolvexStackMultiWrite(int32_t* stack, int32_t am, int32_t base, int32_t addr, int32_t count,
                              int32_t increment, int32_t data) {
  return stack != nullptr && rules::MultiWrite(stack, am, base, addr, count, increment, data);
}

int32_t KolvexStackConditionalRead(int32_t* stack, int32_t am, int32_t base, int32_t addr,
                                   int32_t data) {
  return stack != nullptr && rules::ConditionalRead(stack, am, base, addr, data);
}

int32_t KolvexStackGet(const int32_t* stack, int32_t capacity, int32_t* copy) {
  return stack == nullptr ? -1 : rules::Get(stack, capacity, copy);
}

void KolvexStackPrint(const int32_t* stack) {
  if (stack != nullptr) {
    kolvex::PrintListing(stack);
  }
}

// The result is the full length without the NUL, even when text is cut short, so a call with a
// null text and size 0 measures the listing. Only a null stack gives -1.
int32_t KolvexStackListing(const int32_t* stack, char* text, int32_t size) {
  return stack == nullptr ? -1 : kolvex::WriteListing(stack, text, size);
}

const char* KolvexVersion(void) { return KOLVEX_VERSION_STRING; }

// fStack is not bound locally: in a shared library this is the address the dynamic linker gave
// it, which is the program's copy when the program names fStack itself.
int32_t* KolvexGlobalStack(void) { return fStack; }

}  // extern "C"
