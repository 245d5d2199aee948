// get_test.cpp: copying a stack out (KolvexGet and its kin), through each face: the result, and
// no element written at an index of the capacity or above.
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

// One stack and capacity with the expected outcome. result is the stack's count, or -1 when the
// copy is incomplete or refused; copied is the number of elements written, which can be above zero
// even when result is -1.
struct GetCase {
  const char* name;
  void (*setup)(const Face& face);
  std::int32_t capacity;
  std::int32_t result;
  int copied;
};

// Leaves the zeroed buffer alone: the count is 0, so element 0 is the whole stack and one element
// is copied.
void Fresh(const Face&) {}
void Initialised(const Face& face) { face.init(); }
void OneAppend(const Face& face) {
  face.init();
  face.apply({OP_APPEND, {0x2000, 0xFAFB}});
}
// Each element from 1 up holds its own index, so a word copied to the wrong place shows.
void Full(const Face& face) {
  std::iota(face.buffer(), face.buffer() + KOLVEX_STACK_SIZE, 0);
  face.buffer()[0] = 999;
}
// The count is a template argument because setup is a plain function pointer and has no way to
// carry a value.
template <std::int32_t count>
void CountOf(const Face& face) {
  face.buffer()[0] = count;
}

// A stack with count n needs capacity n + 1: one append gives count 5, so 6 fits, while 5 copies
// five elements and returns -1. A count outside 0 to 999 copies nothing, whatever the capacity.
const GetCase kGetCases[] = {
    {"InitialisedIntoFullArray", Initialised, 1000, 1, 2},
    {"InitialisedIntoExactFit", Initialised, 2, 1, 2},
    {"InitialisedOneShort", Initialised, 1, -1, 1},
    {"ZeroCapacity", Initialised, 0, -1, 0},
    {"NegativeCapacity", Initialised, -1, -1, 0},
    {"MostNegativeCapacity", Initialised, INT32_MIN, -1, 0},
    {"OneAppendExactFit", OneAppend, 6, 5, 6},
    {"OneAppendOneShort", OneAppend, 5, -1, 5},
    {"BeforeInit", Fresh, 1, 0, 1},
    {"FullBuffer", Full, 1000, 999, 1000},
    {"FullBufferLargestCapacity", Full, INT32_MAX, 999, 1000},
    {"CountAboveTheBuffer", CountOf<1000>, 1000, -1, 0},
    {"NegativeCount", CountOf<-1>, 1000, -1, 0},
    {"LargestCount", CountOf<INT32_MAX>, INT32_MAX, -1, 0},
};

class GetTest : public ::testing::TestWithParam<std::tuple<Face, GetCase>> {};

TEST_P(GetTest, CopiesNoFurtherThanCapacity) {
  const auto& [face, c] = GetParam();
  std::fill_n(face.buffer(), KOLVEX_STACK_SIZE, 0);
  c.setup(face);
  // Taken after setup, this is both the source of the expected copy and the proof that get leaves
  // the stack unchanged.
  const Buffer before = Snapshot(face);
  constexpr std::int32_t kUntouched = 0x5A5A5A5A;
  // The eight extra elements catch writes just past a full stack, even when the capacity passed is
  // INT32_MAX.
  std::vector<std::int32_t> destination(KOLVEX_STACK_SIZE + 8, kUntouched);

  EXPECT_EQ(face.get(c.capacity, destination.data()), c.result);

  std::vector<std::int32_t> expected(destination.size(), kUntouched);
  std::copy_n(before.begin(), c.copied, expected.begin());
  EXPECT_EQ(destination, expected);
  EXPECT_EQ(Snapshot(face), before);
}

INSTANTIATE_TEST_SUITE_P(Capacities, GetTest,
                         ::testing::Combine(::testing::ValuesIn(kFaces),
                                            ::testing::ValuesIn(kGetCases)),
                         FaceAndCaseName());

class GetIntoNullTest : public ::testing::TestWithParam<Face> {};

TEST_P(GetIntoNullTest, WritesNothingAndSaysSo) {
  GetParam().init();
  // 1000 would be ample for this stack, so the -1 comes from the null destination alone.
  EXPECT_EQ(GetParam().get(1000, nullptr), -1);
}

INSTANTIATE_TEST_SUITE_P(Faces, GetIntoNullTest, ::testing::ValuesIn(kFaces), FaceName());

}  // namespace
