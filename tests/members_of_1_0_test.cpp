// members_of_1_0_test.cpp: a program built against kolvex 1.0.0, whose header declared
// CommandStack::Print and CommandStack::Listing as functions of the library. The library must
// still provide them under those C++ names, with the calling convention of members.
//
// This file declares the class as 1.0.0's header did, instead of including today's header.
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" void KolvexStackInit(std::int32_t* stack);
extern "C" std::int32_t KolvexStackAppend(std::int32_t* stack, std::int32_t cmd, std::int32_t addr);

namespace kolvex {

class CommandStack {
 public:
  explicit CommandStack(std::int32_t (&buffer)[1000]) noexcept : words_(buffer) {}
  void Print() const;
  std::int32_t Listing(char* text, std::int32_t size) const noexcept;

 private:
  std::int32_t* words_;
};

}  // namespace kolvex

int main() {
  static std::int32_t buffer[1000];
  KolvexStackInit(buffer);
  KolvexStackAppend(buffer, 0x2000, 0xFAFB);
  const kolvex::CommandStack stack(buffer);
  static const char expected[] =
      "0x0005\n0x0000\n0x2000\n0x0000\n0xfafb\n0x0000\n"
      "size of stack 6 __________________________________\n";
  char text[sizeof expected + 8];
  const std::int32_t length = stack.Listing(text, sizeof text);
  stack.Print();
  const bool ok =
      length == static_cast<std::int32_t>(sizeof expected - 1) && std::strcmp(text, expected) == 0;
  std::printf("members of 1.0.0: %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
