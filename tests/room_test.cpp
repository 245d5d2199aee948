// room_test.cpp: the room rule, through each face: a call fits whole, appending its words, or
// changes no element at all. A table of named boundaries, then a sweep of every starting count.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "faces.h"

namespace {

using namespace kolvex::testing;  // the faces and their helpers

// Describes calls as data, an operation with its arguments, so that one checker can run the same
// call on any face. The table and the sweep both hand a face, a starting count and an expected
// word total to ExpectWholeOrNothing, which fills the face's buffer, applies the call and compares
// the buffer before and after. The table's totals are written by hand, while the sweep computes
// them from the words per entry and the last index, 999.
Call Append() { return {OP_APPEND, {0x2000, 0xFAFB}}; }
Call AppendData() { return {OP_APPEND_DATA, {0x39, 0x341032, 4}}; }
Call ConditionalRead() { return {OP_CONDITIONAL_READ, {0x39, 0, 0x34100E, 1}}; }
Call MultiRead(std::int32_t count) { return {OP_MULTI_READ, {0x39, 0, 0x341080, count, 2}}; }
// With -1 as the last argument, a word stored sign-extended would be negative and fail the
// checker's range test.
Call MultiWrite(std::int32_t count) { return {OP_MULTI_WRITE, {0x39, 0, 0x341080, count, 2, -1}}; }

// Makes `call` on a buffer of marks outside the word range with `count_before` in element 0,
// and fails unless it appended exactly `words` words (refused when `words` is -1) and said so.
void ExpectWholeOrNothing(const Face& face, std::int32_t count_before, const Call& call,
                          std::int64_t words) {
  Buffer before;
  // Each element gets a different mark, so a value moved to another element shows up as well as an
  // overwritten one.
  std::iota(before.begin(), before.end(), 0x70000000);
  before[0] = count_before;
  Fill(face, before);
  const std::optional<bool> carried_out = face.apply(call);
  const Buffer after = Snapshot(face);

  const bool fits = words >= 0;
  // An empty optional carries no reported result, and the buffer alone then decides.
  if (carried_out.has_value()) {
    ASSERT_EQ(*carried_out, fits) << "the reported result";
  }
  if (!fits) {
    ASSERT_EQ(after, before) << "a refused call changed the buffer";
    return;
  }
  // A call that appends zero words also comes this way: the count must stay the same and every
  // other element must keep its mark.
  ASSERT_EQ(after[0], count_before + words);
  for (std::int64_t i = 1; i < KOLVEX_STACK_SIZE; ++i) {
    // From a count of 995 with 4 words, elements 996 to 999 must hold values of 0 to 0xFFFF and
    // all others their marks.
    const bool appended = i > count_before && i <= count_before + words;
    const auto element = static_cast<std::size_t>(i);
    if (appended ? after[element] < 0 || after[element] > 0xFFFF
                 : after[element] != before[element]) {
      FAIL() << "element " << i << " is " << after[element];
    }
  }
}

struct RoomCase {
  const char* name;
  std::int32_t count_before;  // written into element 0 directly
  Call call;
  std::int32_t words;  // words appended when it fits; -1 when it must be refused
};

class RoomTableTest : public ::testing::TestWithParam<std::tuple<Face, RoomCase>> {};

TEST_P(RoomTableTest, CarriedOutWholeOrNotAtAll) {
  const auto& [face, c] = GetParam();
  ExpectWholeOrNothing(face, c.count_before, c.call, c.words);
}

// A call fits when count_before + words is at most 999. Reads take 4 words each, so 1 + 249 * 4 =
// 997 fits and one more does not; writes take 6, and 1 + 166 * 6 = 997 likewise. In 32 bits
// INT32_MAX * 4 would wrap to -4 and seem to fit.
const RoomCase kRoomCases[] = {
    {"AppendFillsTheBuffer", 995, Append(), 4},
    {"AppendOneTooMany", 996, Append(), -1},
    {"AppendDataFillsTheBuffer", 993, AppendData(), 6},
    {"AppendDataOneTooMany", 994, AppendData(), -1},
    {"AppendDataWithRoomForFourOnly", 995, AppendData(), -1},
    {"ConditionalReadFits", 989, ConditionalRead(), 10},
    {"ConditionalReadOneTooMany", 990, ConditionalRead(), -1},
    {"ConditionalReadWithRoomForItsFirstEntry", 995, ConditionalRead(), -1},
    {"MultiRead249FromFresh", 1, MultiRead(249), 996},
    {"MultiRead250FromFresh", 1, MultiRead(250), -1},
    {"MultiWrite166FromFresh", 1, MultiWrite(166), 996},
    {"MultiWrite167FromFresh", 1, MultiWrite(167), -1},
    {"MultiReadCountWhoseWordsOverflow", 1, MultiRead(INT32_MAX), -1},
    {"MultiWriteCountWhoseWordsOverflow", 1, MultiWrite(INT32_MAX / 4), -1},
    {"EmptyRunOnAFullStack", 999, MultiWrite(0), 0},
    {"AppendOnCountAboveTheBuffer", 1000, Append(), -1},
    {"AppendOnNegativeCount", -1, Append(), -1},
    {"AppendDataOnMostNegativeCount", INT32_MIN, AppendData(), -1},
    {"ConditionalReadOnLargestCount", INT32_MAX, ConditionalRead(), -1},
    {"MultiReadOnNegativeCount", -4, MultiRead(1), -1},
    {"MultiWriteOnCountAboveTheBuffer", 1000, MultiWrite(1), -1},
    {"EmptyRunOnCorruptCount", -1, MultiRead(0), -1},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, RoomTableTest,
                         ::testing::Combine(::testing::ValuesIn(kFaces),
                                            ::testing::ValuesIn(kRoomCases)),
                         FaceAndCaseName());

// Every operation from every count of -3 to 1002 and the extremes; the runs with counts on both
// sides of the most that fit.
struct Operation {
  // Where has_count is false, the function ignores its argument and the sweep passes a single
  // count of 1.
  std::int64_t words_per_entry;
  bool has_count;
  Call (*call)(std::int32_t count);
};

const Operation kOperations[] = {
    {4, false, [](std::int32_t) { return Append(); }},
    {6, false, [](std::int32_t) { return AppendData(); }},
    {10, false, [](std::int32_t) { return ConditionalRead(); }},
    {4, true, MultiRead},
    {6, true, MultiWrite},
};

std::vector<std::int32_t> CountsAroundTheLimit(std::int32_t count_before, std::int64_t words) {
  std::vector<std::int32_t> counts = {INT32_MIN, -1, 0, 1, 2, INT32_MAX};
  if (count_before >= 0 && count_before <= 999) {
    // From a count of 1 with 4 words per entry the limit is 998 / 4 = 249, so 248, 249 and 250 are
    // tried. A starting count outside 0 to 999 has no such limit.
    const auto limit = static_cast<std::int32_t>((999 - count_before) / words);
    counts.insert(counts.end(), {limit - 1, limit, limit + 1});
  }
  return counts;
}

class RoomSweepTest : public ::testing::TestWithParam<Face> {};

TEST_P(RoomSweepTest, EveryStartingCountEveryOperation) {
  std::vector<std::int32_t> starts = {INT32_MIN, INT32_MAX};
  for (std::int32_t n = -3; n <= 1002; ++n) {
    starts.push_back(n);
  }
  for (const Operation& op : kOperations) {
    for (std::int32_t n : starts) {
      const std::vector<std::int32_t> counts =
          op.has_count ? CountsAroundTheLimit(n, op.words_per_entry) : std::vector<std::int32_t>{1};
      for (std::int32_t count : counts) {
        // A negative count is expected to append nothing, like zero. The product is 64-bit, since
        // 4 * INT32_MAX does not fit in 32 bits.
        const std::int64_t words = op.words_per_entry * std::max(count, 0);
        // The starting count is tested by itself first, so a negative one is refused even when the
        // run is empty.
        const bool fits = n >= 0 && std::int64_t{n} + words <= 999;
        SCOPED_TRACE(testing::Message() << "operation " << op.call(count).operation
                                        << " from N = " << n << ", count " << count);
        ExpectWholeOrNothing(GetParam(), n, op.call(count), fits ? words : -1);
        // A fatal assertion returns only from the helper, so without this check the sweep would
        // carry on after a failure.
        if (HasFatalFailure()) {
          return;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, RoomSweepTest, ::testing::ValuesIn(kFaces), FaceName());

}  // namespace
