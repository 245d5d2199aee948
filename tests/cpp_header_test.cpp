// cpp_header_test.cpp: the C++ header as a user compiles it, in each standard it supports.
//
// Built once per standard (C++17 and up) with the project's warnings, and once with clang++ and
// its own standard library (libc++) against the library built by g++. A stack made over each
// kind of buffer the constructors take must come out word for word the same, and every member
// of CommandStack is used, so that a member the library would have to provide under a C++ name
// shows up as a link error.
#include <kolvex/command_stack.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "reference_stack.h"

namespace {

using Buffer = std::array<std::int32_t, kolvex::kStackSize>;

// The self-test's second reference stack, through the C++ type.
bool BuildSecondReferenceStack(kolvex::CommandStack stack) {
  stack.Init();
  return stack.AppendData(0x39, 0x341032, 4) && stack.AppendData(0x39, 0x341034, 4) &&
         stack.ConditionalRead(0x39, 0, 0x34100E, 1) &&
         stack.ConditionalRead(0x39, 0, 0x340000, 0x4000000) && stack.Append(0x2000, 0xFAFB);
}

bool Holds(const std::int32_t* words) {
  return std::equal(std::begin(second_reference_stack), std::end(second_reference_stack), words);
}

// The members not used above: the multi operations, Clear, Get, Listing, Print, Buffer and a
// stack over a bare address.
bool UsesTheRest(Buffer& buffer) {
  kolvex::CommandStack stack = kolvex::CommandStack::OnBuffer(buffer.data());
  stack.Clear();
  if (!stack.MultiRead(0x39, 0, 0x341080, 3, 2) || !stack.MultiWrite(0x39, 0, 0x341060, 2, 4, 0) ||
      stack.MultiWrite(0x39, 0, 0, 1000, 2, 0) || stack.Buffer() != buffer.data()) {
    return false;
  }
  Buffer copy{};
  if (stack.Get(kolvex::kStackSize, copy.data()) != 25 || copy[14] != 0x39 || copy[16] != 0x1060) {
    return false;
  }
  static char text[KOLVEX_LISTING_SIZE];
  const std::int32_t length = stack.Listing(text, sizeof text);
  const char last_line[] = "size of stack 26 __________________________________\n";
  const std::size_t last_length = sizeof last_line - 1;
  if (length != 26 * 7 + static_cast<std::int32_t>(last_length) ||
      std::strcmp(text + length - last_length, last_line) != 0) {
    return false;
  }
  stack.Print();
  return std::fflush(stdout) == 0;
}

}  // namespace

int main() {
  Buffer array_buffer{};
  static std::int32_t c_buffer[kolvex::kStackSize];
  bool ok = BuildSecondReferenceStack(kolvex::CommandStack(array_buffer)) &&
            Holds(array_buffer.data()) &&
            BuildSecondReferenceStack(kolvex::CommandStack(c_buffer)) && Holds(c_buffer) &&
            UsesTheRest(array_buffer);
#if defined(__cpp_lib_span)
  Buffer span_buffer{};
  ok = ok && BuildSecondReferenceStack(kolvex::CommandStack(std::span(span_buffer))) &&
       Holds(span_buffer.data());
#endif
  std::printf("C++%ld: %s\n", static_cast<long>(__cplusplus / 100 % 100), ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
