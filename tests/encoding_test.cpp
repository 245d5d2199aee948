// encoding_test.cpp: the words every call appends, and how a stack starts, through each face.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "faces.h"
#include "reference_stack.h"

// Test names show the case's name rather than its bytes.
void PrintTo(const encoding_case& c, std::ostream* os) { *os << c.name; }

namespace {

using namespace kolvex::testing;  // the faces and their helpers

// Both ends are inclusive, so Elements(face, 0, 5) gives six values; the + 1 turns last into the
// past-the-end pointer the vector needs.
std::vector<std::int32_t> Elements(const Face& face, int first, int last) {
  return std::vector<std::int32_t>(face.buffer() + first, face.buffer() + last + 1);
}

class EncodingTest : public ::testing::TestWithParam<std::tuple<Face, encoding_case>> {};

// Checks the count, the leading word, the new words and the first element after them, so an entry
// that is too long fails as well as a wrong one.
TEST_P(EncodingTest, AppendsExactlyTheseWordsAfterTheOldCount) {
  const auto& [face, c] = GetParam();
  // Element i starts as 0x10000 + i. The words expected from the table fit in 16 bits, so a
  // leftover value cannot pass for an appended one.
  std::iota(face.buffer(), face.buffer() + KOLVEX_STACK_SIZE, 0x10000);  // old words show
  face.init();
  const std::optional<bool> carried_out = face.apply(CallOf(c));

  // Element 0 holds the index of the last used element: 1 after init, so a four-word entry makes
  // it 5.
  std::vector<std::int32_t> expected{1 + c.word_count, 0};
  expected.insert(expected.end(), c.words, c.words + c.word_count);
  EXPECT_EQ(Elements(face, 0, 1 + c.word_count), expected);
  EXPECT_EQ(face.buffer()[2 + c.word_count], 0x10000 + 2 + c.word_count) << "word past the entry";
  // Only a reported failure counts against the face; the functions on fStack return an empty
  // optional, which differs from false and passes.
  EXPECT_NE(carried_out, std::optional<bool>(false));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingTest,
    ::testing::Combine(::testing::ValuesIn(kFaces),
                       ::testing::ValuesIn(encoding_cases, encoding_cases + encoding_case_count)),
    FaceAndCaseName());

// Every test starts from the buffer as the program starts with it: all zero.
class StartTest : public ::testing::TestWithParam<Face> {
 protected:
  // The buffers are static and outlive a test, and two faces share OwnBuffer, so words from an
  // earlier test would otherwise remain.
  void SetUp() override { std::fill_n(GetParam().buffer(), KOLVEX_STACK_SIZE, 0); }
};

TEST_P(StartTest, InitOnAFreshBufferSetsOnlyCountAndLeadingWord) {
  GetParam().init();
  Buffer expected{};
  expected[0] = 1;
  EXPECT_EQ(Snapshot(GetParam()), expected);
}

// Restarting resets the count and the leading word but leaves the old entries in place, to be
// overwritten by later appends.
TEST_P(StartTest, InitAndClearRestartALongStackTouchingOnlyTwoElements) {
  const Face& face = GetParam();
  for (auto restart : {face.init, face.clear}) {
    face.init();
    // 32 writes of six words each bring the count to 1 + 192 = 193.
    face.apply({OP_MULTI_WRITE, {0x39, 0, 0x341080, 32, 2, 0}});
    Buffer before = Snapshot(face);
    restart();
    before[0] = 1;
    before[1] = 0;
    EXPECT_EQ(Snapshot(face), before);

    // The four new words replace elements 2 to 5. Elements 6 and 7 are still the first write's
    // data, and 8 to 10 begin the second write, at 0x1082.
    face.apply({OP_APPEND, {0x2000, 0xFAFB}});
    EXPECT_EQ(Elements(face, 0, 10),
              (std::vector<std::int32_t>{5, 0, 0x2000, 0, 0xFAFB, 0, 0, 0, 0x39, 0, 0x1082}));
  }
}

// With a count of 0 the next free element is 1, so no leading zero word is kept: four words give a
// count of 4, and six more give 10.
TEST_P(StartTest, AppendBeforeAnyInitStartsAtElementOne) {
  const Face& face = GetParam();
  face.apply({OP_APPEND, {0x2000, 0xFAFB}});
  EXPECT_EQ(Elements(face, 0, 5), (std::vector<std::int32_t>{4, 0x2000, 0, 0xFAFB, 0, 0}));
  face.apply({OP_APPEND_DATA, {0x39, 0x34103C, 1}});
  EXPECT_EQ(Elements(face, 0, 11),
            (std::vector<std::int32_t>{10, 0x2000, 0, 0xFAFB, 0, 0x39, 0, 0x103C, 0x34, 1, 0, 0}));
}

// The entries take 6 + 6 + 10 + 10 + 4 = 36 words, so the last one lands in element 37.
TEST_P(StartTest, SecondReferenceStack) {
  const Face& face = GetParam();
  face.init();
  face.apply({OP_APPEND_DATA, {0x39, 0x341032, 4}});
  face.apply({OP_APPEND_DATA, {0x39, 0x341034, 4}});
  face.apply({OP_CONDITIONAL_READ, {0x39, 0, 0x34100E, 1}});
  face.apply({OP_CONDITIONAL_READ, {0x39, 0, 0x340000, 0x4000000}});
  face.apply({OP_APPEND, {0x2000, 0xFAFB}});
  EXPECT_EQ(Elements(face, 0, 37), std::vector<std::int32_t>(std::begin(second_reference_stack),
                                                             std::end(second_reference_stack)));
}

// 165 writes of six words reach element 991, and two reads of four words fill 992 to 999, the last
// index of the buffer.
TEST_P(StartTest, FullStackEndsExactlyAtTheLastElement) {
  const Face& face = GetParam();
  face.init();
  face.apply({OP_MULTI_WRITE, {0x39, 0, 0x341080, 165, 2, 0}});
  face.apply({OP_MULTI_READ, {0x39, 0, 0x341080, 2, 2}});
  EXPECT_EQ(face.buffer()[0], 999);
  EXPECT_EQ(Elements(face, 992, 999),
            (std::vector<std::int32_t>{0x139, 0, 0x1080, 0x34, 0x139, 0, 0x1082, 0x34}));
}

INSTANTIATE_TEST_SUITE_P(Faces, StartTest, ::testing::ValuesIn(kFaces), FaceName());

}  // namespace
