// self_test_test.cpp: the self-test's check of the copy and how its run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "reference_stack.h"
#include "self_test.h"
#include "stdout_capture.h"

namespace {

using Copy = std::array<std::int32_t, SECOND_REFERENCE_STACK_LENGTH>;

// Runs the self-test's copy check and its finishing step on copies of the second reference stack,
// and compares the captured output and results with expected ones. SecondStack supplies a matching
// copy, into which tests write differences. RecordingWait stands in for the wait and reaches the
// current record and capture through two namespace-level pointers, which must be set before
// FinishSelfTest runs.
Copy SecondStack() {
  Copy copy;
  std::copy(std::begin(second_reference_stack), std::end(second_reference_stack), copy.begin());
  return copy;
}

struct Difference {
  int index;
  std::int32_t value;
};

struct CheckCase {
  const char* name;
  std::vector<Difference> differences;  // elements of the copy changed from the buffer
  std::string lines;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckCopyTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCopyTest, OneLinePerDifferenceInIncreasingOrder) {
  const CheckCase& c = GetParam();
  Copy copy = SecondStack();
  for (const Difference& d : c.differences) {
    copy[d.index] = d.value;
  }
  kolvex::testing::StdoutCapture capture;
  // The 37 is N, so elements 0 to 37 are compared, 38 in all.
  const std::int32_t found = kolvex::selftest::CheckCopy(copy.data(), 37, second_reference_stack);
  EXPECT_EQ(capture.Text(), c.lines);
  EXPECT_EQ(found, static_cast<std::int32_t>(c.differences.size()));
}

// The last case gives its differences in the order 37, 0, 20, while the lines must come out as 0,
// 20, 37.
INSTANTIATE_TEST_SUITE_P(
    Copies, CheckCopyTest,
    ::testing::Values(CheckCase{"Equal", {}, ""},
                      CheckCase{"OneElement", {{4, 0x1033}}, "error i=4 0x1033 0x1032 \n"},
                      CheckCase{"SeveralElementsFirstAndLastIncluded",
                                {{37, 0x1}, {0, 38}, {20, -1}},
                                "error i=0 0x0026 0x0025 \nerror i=20 0xffffffff 0x100e \n"
                                "error i=37 0x0001 0x0000 \n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCopyTest, ComparesNothingWhenTheCopyFailed) {
  // The value 99 differs from the reference's first element, 37, so comparing even one element
  // would print a line.
  const std::array<std::int32_t, 1> copy = {99};
  kolvex::testing::StdoutCapture capture;
  EXPECT_EQ(kolvex::selftest::CheckCopy(copy.data(), -1, second_reference_stack), 0);
  EXPECT_EQ(capture.Text(), "");
}

// Records the wait and what had reached standard output when it began.
struct WaitRecord {
  int calls = 0;
  double seconds = 0;
  std::string written_before;
};
WaitRecord* wait_record = nullptr;
kolvex::testing::StdoutCapture* wait_capture = nullptr;

void RecordingWait(double seconds) {
  ++wait_record->calls;
  wait_record->seconds = seconds;
  // Text() would flush stdout itself and hide a missing flush, hence Written().
  wait_record->written_before = wait_capture->Written();
}

TEST(FinishSelfTestTest, FlushesThenWaitsAndFailsOnADifferenceOrAFailedCopy) {
  const Copy second = SecondStack();
  Copy differing = second;
  differing[4] = 0x1033;
  // The third case holds matching words, so its exit code of 1 can come only from n = -1.
  for (const auto& [copy, n, exit_code, lines] :
       {std::tuple{second, 37, 0, ""}, std::tuple{differing, 37, 1, "error i=4 0x1033 0x1032 \n"},
        std::tuple{second, -1, 1, ""}}) {
    kolvex::testing::StdoutCapture capture;
    std::printf("listing\n");  // as if KolvexPrint had run before
    WaitRecord record;
    // Both pointers refer to locals of this iteration and must be set again each time round.
    wait_record = &record;
    wait_capture = &capture;
    EXPECT_EQ(
        kolvex::selftest::FinishSelfTest(copy.data(), n, second_reference_stack, RecordingWait),
        exit_code);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.seconds, 10.0);
    EXPECT_EQ(record.written_before, std::string("listing\n") + lines);
    EXPECT_EQ(capture.Text(), record.written_before) << "nothing written after the wait";
  }
}

}  // namespace
