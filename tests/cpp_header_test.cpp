// cpp_header_test.cpp: the C++ header as a user compiles it, in each standard it supports.
//
// Built once per standard (C++17 and up) with the project's warnings; a stack made over each
// kind of buffer the constructors take must come out word for word the same.
#include <kolvex/command_stack.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace {

using Buffer = std::array<std::int32_t, kolvex::kStackSize>;

// The self-test's second reference stack, through the C++ type.
bool BuildSecondReferenceStack(kolvex::CommandStack stack) {
  stack.Init();
  return stack.AppendData(0x39, 0x341032, 4) && stack.AppendData(0x39, 0x341034, 4) &&
         stack.ConditionalRead(0x39, 0, 0x34100E, 1) &&
         stack.ConditionalRead(0x39, 0, 0x340000, 0x4000000) && stack.Append(0x2000, 0xFAFB);
}

constexpr std::array<std::int32_t, 38> kSecondStack = {
    37, 0,     0x39,  0,      0x1032, 0x34,  4,   0,      0x39,   0, 0x1034, 0x34,  4,
    0,  0x139, 0x2,   0x100E, 0x34,   0x139, 0xA, 0x100E, 0x34,   1, 0,      0x139, 0x2,
    0,  0x34,  0x139, 0xA,    0,      0x34,  0,   0x400,  0x2000, 0, 0xFAFB, 0};

bool Holds(const std::int32_t* words) {
  return std::equal(kSecondStack.begin(), kSecondStack.end(), words);
}

}  // namespace

int main() {
  Buffer array_buffer{};
  static std::int32_t c_buffer[kolvex::kStackSize];
  bool ok = BuildSecondReferenceStack(kolvex::CommandStack(array_buffer)) &&
            Holds(array_buffer.data()) &&
            BuildSecondReferenceStack(kolvex::CommandStack(c_buffer)) && Holds(c_buffer);
#if defined(__cpp_lib_span)
  Buffer span_buffer{};
  ok = ok && BuildSecondReferenceStack(kolvex::CommandStack(std::span(span_buffer))) &&
       Holds(span_buffer.data());
#endif
  std::printf("C++%ld: %s\n", static_cast<long>(__cplusplus / 100 % 100), ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
