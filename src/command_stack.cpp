// command_stack.cpp: the listing of a command stack on standard output.
#include "kolvex/command_stack.hpp"

#include <cstdio>

namespace kolvex {
void CommandStack::Print() const {
  const std::int32_t count = words_[0];
  // A corrupt count is shown, but nothing past element 0 is read.
  const std::int32_t last = detail::CountIsSound(count) ? count : 0;
  for (std::int32_t i = 0; i <= last; ++i) {
    std::printf("0x%04x\n", static_cast<unsigned int>(detail::Bits(words_[i])));
  }
  if (detail::CountIsSound(count)) {
    std::printf("size of stack %d __________________________________\n",
                static_cast<int>(count + 1));
  }
}

}  // namespace kolvex
