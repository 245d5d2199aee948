// stack_test.cpp: the C functions on fStack: words, room, copy-back and listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "encoding_cases.h"
#include "kolvex/kolvex.h"
#include "stdout_capture.h"

// Test names show the case's name rather than its bytes.
void PrintTo(const encoding_case& c, std::ostream* os) { *os << c.name; }

namespace {

using Buffer = std::array<std::int32_t, KOLVEX_STACK_SIZE>;

// Calls the C functions on the global fStack and compares snapshots, element ranges and captured
// listings with expected values. The functions keep their count in element 0 of that shared array,
// so the fixture zeroes it before each test to stop one stack from leaking into the next. Cases
// store their calls as function objects, which run only once the test body has prepared the
// buffer.
Buffer Snapshot() {
  Buffer copy;
  std::copy(std::begin(fStack), std::end(fStack), copy.begin());
  return copy;
}

// Both ends are inclusive: Elements(0, 10) returns 11 elements.
std::vector<std::int32_t> Elements(int first, int last) {
  return std::vector<std::int32_t>(fStack + first, fStack + last + 1);
}

std::string Listing() {
  // The capture must exist before KolvexPrint runs, and its text is read before its destructor
  // closes the file.
  kolvex::testing::StdoutCapture capture;
  KolvexPrint();
  return capture.Text();
}

// Every test starts from the buffer as the program starts with it: all zero.
class StackTest : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(std::begin(fStack), std::end(fStack), 0); }
};

class EncodingTest : public StackTest, public ::testing::WithParamInterface<encoding_case> {};

TEST_P(EncodingTest, AppendsExactlyTheseWordsAfterTheOldCount) {
  const encoding_case& c = GetParam();
  std::iota(std::begin(fStack), std::end(fStack), 0x10000);  // old words, to see what changes
  KolvexInit();
  apply_encoding_case_to_fstack(&c);

  // KolvexInit leaves N = 1 and a zero in element 1, so the entry starts at element 2. A 4-word
  // entry gives N = 5 in elements 2 to 5, and element 6 must still hold its old 0x10006.
  std::vector<std::int32_t> expected{1 + c.word_count, 0};
  expected.insert(expected.end(), c.words, c.words + c.word_count);
  EXPECT_EQ(Elements(0, 1 + c.word_count), expected);
  EXPECT_EQ(fStack[2 + c.word_count], 0x10000 + 2 + c.word_count) << "word past the entry";
}

INSTANTIATE_TEST_SUITE_P(Table, EncodingTest,
                         ::testing::ValuesIn(encoding_cases, encoding_cases + encoding_case_count),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackTest, InitOnAFreshBufferSetsOnlyCountAndLeadingWord) {
  KolvexInit();
  Buffer expected{};
  expected[0] = 1;
  EXPECT_EQ(Snapshot(), expected);
}

TEST_F(StackTest, InitAndClearRestartALongStackTouchingOnlyTwoElements) {
  for (auto restart : {KolvexInit, KolvexClear}) {
    KolvexInit();
    // 32 writes of 6 words make N = 193, leaving plenty of old words that a restart must not
    // touch.
    KolvexMultiWrite(0x39, 0, 0x341080, 32, 2, 0);
    Buffer before = Snapshot();
    restart();
    before[0] = 1;
    before[1] = 0;
    EXPECT_EQ(Snapshot(), before);

    KolvexAppend(0x2000, 0xFAFB);
    // The append overwrites elements 2 to 5. Elements 6 and 7 are still the data words of the
    // first old write, and 8 to 10 are the start of the second, at address 0x341082.
    EXPECT_EQ(Elements(0, 10),
              (std::vector<std::int32_t>{5, 0, 0x2000, 0, 0xFAFB, 0, 0, 0, 0x39, 0, 0x1082}));
  }
}

// With N = 0 the first word goes into element 1, so the stack has no leading zero word. Four words
// give N = 4, and the six of the next entry give N = 10.
TEST_F(StackTest, AppendBeforeAnyInitStartsAtElementOne) {
  KolvexAppend(0x2000, 0xFAFB);
  EXPECT_EQ(Elements(0, 5), (std::vector<std::int32_t>{4, 0x2000, 0, 0xFAFB, 0, 0}));
  KolvexAppendData(0x39, 0x34103C, 1);
  EXPECT_EQ(Elements(0, 11),
            (std::vector<std::int32_t>{10, 0x2000, 0, 0xFAFB, 0, 0x39, 0, 0x103C, 0x34, 1, 0, 0}));
}

TEST_F(StackTest, SecondReferenceStack) {
  KolvexInit();
  KolvexAppendData(0x39, 0x341032, 4);
  KolvexAppendData(0x39, 0x341034, 4);
  KolvexConditionalRead(0x39, 0, 0x34100E, 1);
  KolvexConditionalRead(0x39, 0, 0x340000, 0x4000000);
  KolvexAppend(0x2000, 0xFAFB);
  // N is 1 + 6 + 6 + 10 + 10 + 4 = 37. The value 0x4000000 is stored low half first, as 0 and then
  // 0x400.
  EXPECT_EQ(Elements(0, 37),
            (std::vector<std::int32_t>{
                37, 0,     0x39,  0,      0x1032, 0x34,  4,   0,      0x39,   0, 0x1034, 0x34,  4,
                0,  0x139, 0x2,   0x100E, 0x34,   0x139, 0xA, 0x100E, 0x34,   1, 0,      0x139, 0x2,
                0,  0x34,  0x139, 0xA,    0,      0x34,  0,   0x400,  0x2000, 0, 0xFAFB, 0}));
}

// A call either fits, appending its W words and raising N by W, or changes no element at all.
struct RoomCase {
  const char* name;
  std::int32_t count_before;  // written into element 0 directly
  // std::function lets plain lambdas and those that carry a count share one field type.
  std::function<void()> call;
  std::int32_t words;  // words appended when it fits; -1 when it must be refused
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomTest : public StackTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomTest, CarriedOutWholeOrNotAtAll) {
  const RoomCase& c = GetParam();
  // The marks lie above 0xFFFF, so an element that should have been appended but was not written
  // fails the range check.
  std::iota(std::begin(fStack), std::end(fStack), 0x20000);
  // Writing the count directly allows starting points such as -1 or 1000, which lie outside the
  // buffer's valid counts.
  fStack[0] = c.count_before;
  Buffer before = Snapshot();
  c.call();
  if (c.words < 0) {
    EXPECT_EQ(Snapshot(), before);
    return;
  }
  ASSERT_EQ(fStack[0], c.count_before + c.words);
  for (int i = 1; i < KOLVEX_STACK_SIZE; ++i) {
    const bool appended = i > c.count_before && i <= c.count_before + c.words;
    if (appended) {
      // The unsigned cast turns a negative element into a large number, so one comparison checks
      // both ends of the range.
      EXPECT_LE(static_cast<std::uint32_t>(fStack[i]), 0xFFFFu) << "element " << i;
    } else {
      EXPECT_EQ(fStack[i], before[i]) << "element " << i;
    }
  }
}

const auto append = [] { KolvexAppend(0x2000, 0xFAFB); };
const auto append_data = [] { KolvexAppendData(0x39, 0x341032, 4); };
const auto conditional_read = [] { KolvexConditionalRead(0x39, 0, 0x34100E, 1); };
// The returned lambda holds its own copy of count, so it stays valid after this function returns.
std::function<void()> MultiRead(std::int32_t count) {
  return [count] { KolvexMultiRead(0x39, 0, 0x341080, count, 2); };
}
std::function<void()> MultiWrite(std::int32_t count) {
  return [count] { KolvexMultiWrite(0x39, 0, 0x341080, count, 2, 0); };
}

// A conditional read is a 4-word part followed by a 6-word part. From a count of 995 the first
// part alone would fit, ending at 999, yet the whole call must be refused. An empty run succeeds
// on a full stack, but a corrupt count refuses even that.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RoomTest,
    ::testing::Values(
        RoomCase{"AppendFillsTheBuffer", 995, append, 4},
        RoomCase{"AppendOneTooMany", 996, append, -1},
        RoomCase{"AppendDataFillsTheBuffer", 993, append_data, 6},
        RoomCase{"AppendDataOneTooMany", 994, append_data, -1},
        RoomCase{"AppendDataWithRoomForFourOnly", 995, append_data, -1},
        RoomCase{"ConditionalReadFits", 989, conditional_read, 10},
        RoomCase{"ConditionalReadOneTooMany", 990, conditional_read, -1},
        RoomCase{"ConditionalReadWithRoomForItsFirstEntry", 995, conditional_read, -1},
        RoomCase{"MultiRead249FromFresh", 1, MultiRead(249), 996},
        RoomCase{"MultiRead250FromFresh", 1, MultiRead(250), -1},
        RoomCase{"MultiWrite166FromFresh", 1, MultiWrite(166), 996},
        RoomCase{"MultiWrite167FromFresh", 1, MultiWrite(167), -1},
        RoomCase{"MultiReadCountWhoseWordsOverflow", 1, MultiRead(INT32_MAX), -1},
        RoomCase{"MultiWriteCountWhoseWordsOverflow", 1, MultiWrite(INT32_MAX / 4), -1},
        RoomCase{"EmptyRunOnAFullStack", 999, MultiWrite(0), 0},
        RoomCase{"AppendOnCountAboveTheBuffer", 1000, append, -1},
        RoomCase{"AppendOnNegativeCount", -1, append, -1},
        RoomCase{"AppendDataOnMostNegativeCount", INT32_MIN, append_data, -1},
        RoomCase{"ConditionalReadOnLargestCount", INT32_MAX, conditional_read, -1},
        RoomCase{"MultiReadOnNegativeCount", -4, MultiRead(1), -1},
        RoomCase{"MultiWriteOnCountAboveTheBuffer", 1000, MultiWrite(1), -1},
        RoomCase{"EmptyRunOnCorruptCount", -1, MultiRead(0), -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackTest, FullStackEndsExactlyAtTheLastElement) {
  KolvexInit();
  // 165 writes of 6 words bring N from 1 to 991, and two reads of 4 words then bring it to 999, so
  // the reads fill elements 992 to 999.
  KolvexMultiWrite(0x39, 0, 0x341080, 165, 2, 0);
  KolvexMultiRead(0x39, 0, 0x341080, 2, 2);
  EXPECT_EQ(fStack[0], 999);
  EXPECT_EQ(Elements(992, 999),
            (std::vector<std::int32_t>{0x139, 0, 0x1080, 0x34, 0x139, 0, 0x1082, 0x34}));
}

// KolvexGet: result and the elements written, into a destination larger than `capacity`.
struct GetCase {
  const char* name;
  std::function<void()> setup;
  std::int32_t capacity;
  // The result is N, or -1 when the stack was not copied whole.
  std::int32_t result;
  // Can be above zero even when the result is -1, because a destination that is too short still
  // receives the elements that fit.
  int copied;
};

void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class GetTest : public StackTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(GetTest, CopiesNoFurtherThanCapacity) {
  const GetCase& c = GetParam();
  c.setup();
  const Buffer before = Snapshot();
  constexpr std::int32_t kUntouched = 0x5A5A5A5A;
  // The 8 elements past the stack size reveal a copy that runs beyond the buffer when the capacity
  // is larger than it.
  std::vector<std::int32_t> destination(KOLVEX_STACK_SIZE + 8, kUntouched);

  EXPECT_EQ(KolvexGet(c.capacity, destination.data()), c.result);

  // Only the first `copied` elements may change; everything after them must still hold the mark.
  std::vector<std::int32_t> expected(destination.size(), kUntouched);
  std::copy_n(before.begin(), c.copied, expected.begin());
  EXPECT_EQ(destination, expected);
  EXPECT_EQ(Snapshot(), before);
}

// Does nothing, so the fixture's zeros remain: N = 0 and a copy is one element long.
const auto fresh = [] {};
const auto initialised = [] { KolvexInit(); };
const auto one_append = [] {
  KolvexInit();
  KolvexAppend(0x2000, 0xFAFB);
};
// Elements 1 to 999 hold their own index, so a shifted or shortened copy is noticed.
const auto full = [] {
  std::iota(std::begin(fStack), std::end(fStack), 0);
  fStack[0] = 999;
};
std::function<void()> CountOf(std::int32_t count) {
  return [count] { fStack[0] = count; };
}

// A whole copy needs N + 1 elements. One append gives N = 5, so capacity 6 returns 5, while
// capacity 5 copies five elements and returns -1. A count outside 0 to 999 copies nothing,
// whatever the capacity.
INSTANTIATE_TEST_SUITE_P(
    Capacities, GetTest,
    ::testing::Values(GetCase{"InitialisedIntoFullArray", initialised, 1000, 1, 2},
                      GetCase{"InitialisedIntoExactFit", initialised, 2, 1, 2},
                      GetCase{"InitialisedOneShort", initialised, 1, -1, 1},
                      GetCase{"ZeroCapacity", initialised, 0, -1, 0},
                      GetCase{"NegativeCapacity", initialised, -1, -1, 0},
                      GetCase{"MostNegativeCapacity", initialised, INT32_MIN, -1, 0},
                      GetCase{"OneAppendExactFit", one_append, 6, 5, 6},
                      GetCase{"OneAppendOneShort", one_append, 5, -1, 5},
                      GetCase{"BeforeInit", fresh, 1, 0, 1},
                      GetCase{"FullBuffer", full, 1000, 999, 1000},
                      GetCase{"FullBufferLargestCapacity", full, INT32_MAX, 999, 1000},
                      GetCase{"CountAboveTheBuffer", CountOf(1000), 1000, -1, 0},
                      GetCase{"NegativeCount", CountOf(-1), 1000, -1, 0},
                      GetCase{"LargestCount", CountOf(INT32_MAX), INT32_MAX, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackTest, GetIntoNullWritesNothing) {
  KolvexInit();
  // The capacity is ample, so the null destination alone accounts for the -1.
  EXPECT_EQ(KolvexGet(1000, nullptr), -1);
}

const std::string kSizeLineTail = " __________________________________\n";

TEST_F(StackTest, ListingOfSmallStacks) {
  // The size line gives the number of elements listed, N + 1, so a zeroed buffer reports 1.
  EXPECT_EQ(Listing(), "0x0000\nsize of stack 1" + kSizeLineTail) << "before KolvexInit";

  KolvexInit();
  EXPECT_EQ(Listing(), "0x0001\n0x0000\nsize of stack 2" + kSizeLineTail);

  KolvexAppend(0x2000, 0xFAFB);
  EXPECT_EQ(Listing(),
            "0x0005\n0x0000\n0x2000\n0x0000\n0xfafb\n0x0000\nsize of stack 6" + kSizeLineTail);
}

TEST_F(StackTest, ListingOfAFullBufferShowsEveryDigit) {
  std::iota(std::begin(fStack), std::end(fStack), 0);
  fStack[0] = 999;
  // Four digits are a minimum width, not a limit: -1 must appear with all eight digits and 0x12345
  // with five.
  fStack[1] = -1;
  fStack[2] = 0x12345;
  std::string expected = "0x03e7\n0xffffffff\n0x12345\n";
  // From element 3 on each element holds its index, so the expected line can be made from i.
  for (int i = 3; i < KOLVEX_STACK_SIZE; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "0x%04x\n", i);
    expected += line;
  }
  expected += "size of stack 1000" + kSizeLineTail;
  EXPECT_EQ(Listing(), expected);
}

TEST_F(StackTest, ListingOfACorruptCountShowsElementZeroOnly) {
  // A nonzero element 1 would show up as 0x1111 if the listing went past element 0. The expected
  // texts have no size line either.
  fStack[1] = 0x1111;
  for (auto [count, text] : {std::pair{1000, "0x03e8\n"}, std::pair{-1, "0xffffffff\n"},
                             std::pair{INT_MIN, "0x80000000\n"}}) {
    fStack[0] = count;
    EXPECT_EQ(Listing(), text);
  }
}

}  // namespace
