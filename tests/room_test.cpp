// room_test.cpp: the room rule, for every starting count: an append fits whole or changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "kolvex/kolvex.h"

namespace {

struct Operation {
  const char* name;
  std::int64_t words_per_entry;
  bool has_count;
  std::function<void(std::int32_t count)> call;
};

const std::array<Operation, 5> kOperations = {{
    {"KolvexAppend", 4, false, [](std::int32_t) { KolvexAppend(0x2000, 0xFAFB); }},
    {"KolvexAppendData", 6, false, [](std::int32_t) { KolvexAppendData(0x39, 0x341032, 4); }},
    {"KolvexConditionalRead", 10, false,
     [](std::int32_t) { KolvexConditionalRead(0x39, 0, 0x34100E, 1); }},
    {"KolvexMultiRead", 4, true,
     [](std::int32_t count) { KolvexMultiRead(0x39, 0, 0x341080, count, 2); }},
    {"KolvexMultiWrite", 6, true,
     [](std::int32_t count) { KolvexMultiWrite(0x39, 0, 0x341080, count, 2, -1); }},
}};

// Counts on both sides of the most that fit after `count_before`, and the extremes.
std::vector<std::int32_t> CountsAroundTheLimit(std::int32_t count_before, std::int64_t words) {
  std::vector<std::int32_t> counts = {INT32_MIN, -1, 0, 1, 2, INT32_MAX};
  if (count_before >= 0 && count_before <= 999) {
    const auto limit = static_cast<std::int32_t>((999 - count_before) / words);
    counts.insert(counts.end(), {limit - 1, limit, limit + 1});
  }
  return counts;
}

TEST(RoomTest, EveryStartingCountEveryOperation) {
  std::vector<std::int32_t> starts = {INT32_MIN, INT32_MAX};
  for (std::int32_t n = -3; n <= 1002; ++n) {
    starts.push_back(n);
  }
  // Marks outside the word range, so that any element an append touches shows.
  std::array<std::int32_t, KOLVEX_STACK_SIZE> before{};
  for (int i = 0; i < KOLVEX_STACK_SIZE; ++i) {
    before[i] = 0x70000000 + i;
  }

  for (const Operation& op : kOperations) {
    for (std::int32_t n : starts) {
      const std::vector<std::int32_t> counts =
          op.has_count ? CountsAroundTheLimit(n, op.words_per_entry) : std::vector<std::int32_t>{1};
      for (std::int32_t count : counts) {
        before[0] = n;
        std::copy(before.begin(), before.end(), std::begin(fStack));
        op.call(count);

        const std::int64_t words = op.words_per_entry * std::max(count, 0);
        const bool fits = n >= 0 && std::int64_t{n} + words <= 999;
        const std::int64_t n_after = fits ? n + words : n;
        ASSERT_EQ(fStack[0], n_after) << op.name << " from N = " << n << ", count " << count;
        for (std::int64_t i = 1; i < KOLVEX_STACK_SIZE; ++i) {
          const bool appended = fits && i > n && i <= n_after;
          if (appended ? fStack[i] < 0 || fStack[i] > 0xFFFF : fStack[i] != before[i]) {
            FAIL() << op.name << " from N = " << n << ", count " << count << ": element " << i
                   << " is " << fStack[i] << (fits ? " after appending" : " after a refusal");
          }
        }
      }
    }
  }
}

}  // namespace
