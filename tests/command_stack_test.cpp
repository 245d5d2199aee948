// command_stack_test.cpp: the C++ command stack on buffers of its own, beside the C functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "encoding_cases.h"
#include "kolvex/command_stack.hpp"
#include "kolvex/kolvex.h"

namespace {

using Buffer = std::array<std::int32_t, kolvex::kStackSize>;

// Turns a table row into the matching member call, taking the arguments in the order of the
// member's parameters. An operation outside the list gives false, which the caller sees as a
// refusal.
bool Apply(kolvex::CommandStack& stack, const encoding_case& c) {
  const std::int32_t* a = c.args;
  switch (c.operation) {
    case OP_APPEND:
      return stack.Append(a[0], a[1]);
    case OP_APPEND_DATA:
      return stack.AppendData(a[0], a[1], a[2]);
    case OP_MULTI_READ:
      return stack.MultiRead(a[0], a[1], a[2], a[3], a[4]);
    case OP_MULTI_WRITE:
      return stack.MultiWrite(a[0], a[1], a[2], a[3], a[4], a[5]);
    case OP_CONDITIONAL_READ:
      return stack.ConditionalRead(a[0], a[1], a[2], a[3]);
  }
  return false;
}

// Every call of the table, made on a C++ stack nearly full, on fStack and on a buffer of the
// caller's through the KolvexStack functions, gives the same buffer, and the C++ stack and the
// KolvexStack functions report whether they carried the call out.
TEST(CommandStackTest, AgreesWithTheCFunctionsAndReportsRefusals) {
  // The counts sit around the limits: from 989 the 10 words of a conditional read end exactly at
  // 999, from 995 the 4 words of a plain entry do, and from 996 that entry no longer fits. 1000
  // and -1 are counts no buffer can have, so every call must be refused.
  for (std::int32_t count_before : {1, 960, 989, 995, 996, 999, 1000, -1}) {
    for (int k = 0; k < encoding_case_count; ++k) {
      const encoding_case& c = encoding_cases[k];
      SCOPED_TRACE(testing::Message() << c.name << " from N = " << count_before);
      Buffer own{};
      own[0] = count_before;
      std::fill(std::begin(fStack), std::end(fStack), 0);
      fStack[0] = count_before;

      // Copied before the C++ stack writes to own, so that all three buffers start from the same
      // count and zeros.
      Buffer from_c = own;

      kolvex::CommandStack stack(own);
      const bool carried_out = Apply(stack, c);
      apply_encoding_case_to_fstack(&c);
      const std::int32_t c_result = apply_encoding_case_to_stack(&c, from_c.data());

      EXPECT_TRUE(std::equal(own.begin(), own.end(), std::begin(fStack)));
      EXPECT_EQ(from_c, own);
      // The test for a negative count is needed by itself: -1 plus 4 words is 3, which would pass
      // the upper limit alone.
      const bool fits = count_before >= 0 && count_before + c.word_count <= 999;
      EXPECT_EQ(carried_out, fits);
      EXPECT_EQ(c_result, fits ? 1 : 0);
      EXPECT_EQ(own[0], fits ? count_before + c.word_count : count_before);
    }
  }
}

TEST(CommandStackTest, TwoStacksAtOnceKeepTheirOwnWords) {
  // The test above leaves words in fStack, and the last all-zero check below is to show that
  // neither stack wrote there.
  std::fill(std::begin(fStack), std::end(fStack), 0);
  Buffer first{};
  Buffer second{};
  kolvex::CommandStack a(first);
  kolvex::CommandStack b(second);
  a.Init();
  b.Clear();
  EXPECT_TRUE(a.AppendData(0x39, 0x341032, 4));
  EXPECT_TRUE(b.MultiRead(0x39, 0, 0x341080, 2, 2));
  EXPECT_TRUE(a.Append(0x2000, 0xFAFB));
  EXPECT_TRUE(b.ConditionalRead(0x39, 0, 0x34100E, 1));

  // N is 1 + 6 + 4 = 11, so 12 elements are in use. Each 32-bit value is stored low word first:
  // 0x341032 becomes 0x1032, 0x34.
  EXPECT_EQ(std::vector<std::int32_t>(first.begin(), first.begin() + 12),
            (std::vector<std::int32_t>{11, 0, 0x39, 0, 0x1032, 0x34, 4, 0, 0x2000, 0, 0xFAFB, 0}));
  // Two reads of 4 words and a conditional read of 10 bring N from 1 to 19. The conditional read's
  // two entries share an address and differ in the second command word, 0x2 and then 0xA, with the
  // data 1 after the latter.
  EXPECT_EQ(
      std::vector<std::int32_t>(second.begin(), second.begin() + 20),
      (std::vector<std::int32_t>{19,    0,   0x139,  0,    0x1080, 0x34, 0x139,  0,    0x1082, 0x34,
                                 0x139, 0x2, 0x100E, 0x34, 0x139,  0xA,  0x100E, 0x34, 1,      0}));
  EXPECT_TRUE(std::all_of(first.begin() + 12, first.end(), [](int w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(second.begin() + 20, second.end(), [](int w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(fStack), std::end(fStack), [](int w) { return w == 0; }));

  std::array<std::int32_t, 20> copy{};
  EXPECT_EQ(b.Get(static_cast<std::int32_t>(copy.size()), copy.data()), 19);
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), second.begin()));
  // The first stack has 12 elements, one more than the capacity given, so the result is -1. This
  // comes after the comparison above because a short copy may still overwrite the array.
  EXPECT_EQ(a.Get(11, copy.data()), -1);
}

}  // namespace
