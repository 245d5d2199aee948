// workloads.cpp: the measured work, in a file of its own so that none of it is inlined away.
#include "workloads.h"

#include <cstdio>

namespace kolvex::bench {
namespace {

constexpr std::int32_t kAm = 0x39;
// Has bits in both halves, so each address exercises the split: 0x341080 is stored as 0x1080, then
// 0x34. The last of the 166 addresses is 0x3411ca.
constexpr std::int32_t kFirstAddress = 0x341080;
constexpr std::int32_t kIncrement = 2;

}  // namespace

void BuildWithAppendData() {
  // Without this reset a second pass would start at N = 997, and every append would be refused for
  // passing 999.
  KolvexInit();
  for (int i = 0; i < kWrites; ++i) {
    KolvexAppendData(kAm, kFirstAddress + i * kIncrement, 0);
  }
}

void BuildWithMultiWrite() {
  KolvexInit();
  // The base is 0 and the whole address goes in addr; their sum gives the same addresses as the
  // one-by-one loops.
  KolvexMultiWrite(kAm, 0, kFirstAddress, kWrites, kIncrement, 0);
}

void BuildWithCommandStack(CommandStack& stack) {
  stack.Init();
  for (int i = 0; i < kWrites; ++i) {
    (void)stack.AppendData(kAm, kFirstAddress + i * kIncrement, 0);
  }
}

void BuildWithStackAppendData(std::int32_t* stack) {
  KolvexStackInit(stack);
  for (int i = 0; i < kWrites; ++i) {
    KolvexStackAppendData(stack, kAm, kFirstAddress + i * kIncrement, 0);
  }
}

void BuildWithStackMultiWrite(std::int32_t* stack) {
  KolvexStackInit(stack);
  KolvexStackMultiWrite(stack, kAm, 0, kFirstAddress, kWrites, kIncrement, 0);
}

// Does no bounds check: the buffer must have at least 998 elements. The entries start at element
// 2, after the count and the leading zero word.
void BuildFloor(std::int32_t* buffer) {
  buffer[1] = 0;
  std::int32_t* out = buffer + 2;
  for (int i = 0; i < kWrites; ++i) {
    const auto cmd = static_cast<std::uint32_t>(kAm);
    // Unsigned, so that the right shift below fills with zeros.
    const auto address = static_cast<std::uint32_t>(kFirstAddress + i * kIncrement);
    out[0] = static_cast<std::int32_t>(cmd & 0xFFFF);
    out[1] = static_cast<std::int32_t>(cmd >> 16);
    out[2] = static_cast<std::int32_t>(address & 0xFFFF);
    out[3] = static_cast<std::int32_t>(address >> 16);
    out[4] = 0;
    out[5] = 0;
    out += kDataEntryWords;
  }
  // The index of the last word written: 1 + 996 = 997.
  buffer[0] = 1 + kStackWords;
}

void ListWithKolvexPrint() { KolvexPrint(); }

void ListWithOneWrite(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace kolvex::bench
