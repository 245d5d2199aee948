// self_test_test.cpp: the self-test's check of the copy and how its run ends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "self_test.h"
#include "stdout_capture.h"

namespace {

// The second reference stack as the buffer holds it after the run's last append.
constexpr std::array<std::int32_t, 38> kSecondStack = {
    37, 0,     0x39,  0,      0x1032, 0x34,  4,   0,      0x39,   0, 0x1034, 0x34,  4,
    0,  0x139, 0x2,   0x100E, 0x34,   0x139, 0xA, 0x100E, 0x34,   1, 0,      0x139, 0x2,
    0,  0x34,  0x139, 0xA,    0,      0x34,  0,   0x400,  0x2000, 0, 0xFAFB, 0};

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
  std::array<std::int32_t, 38> copy = kSecondStack;
  for (const Difference& d : c.differences) {
    copy[d.index] = d.value;
  }
  kolvex::testing::StdoutCapture capture;
  const std::int32_t found = kolvex::selftest::CheckCopy(copy.data(), 37, kSecondStack.data());
  EXPECT_EQ(capture.Text(), c.lines);
  EXPECT_EQ(found, static_cast<std::int32_t>(c.differences.size()));
}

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
  const std::array<std::int32_t, 1> copy = {99};
  kolvex::testing::StdoutCapture capture;
  EXPECT_EQ(kolvex::selftest::CheckCopy(copy.data(), -1, kSecondStack.data()), 0);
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
  wait_record->written_before = wait_capture->Written();
}

TEST(FinishSelfTestTest, FlushesThenWaitsAndFailsOnADifferenceOrAFailedCopy) {
  std::array<std::int32_t, 38> differing = kSecondStack;
  differing[4] = 0x1033;
  for (const auto& [copy, n, exit_code, lines] :
       {std::tuple{kSecondStack, 37, 0, ""},
        std::tuple{differing, 37, 1, "error i=4 0x1033 0x1032 \n"},
        std::tuple{kSecondStack, -1, 1, ""}}) {
    kolvex::testing::StdoutCapture capture;
    std::printf("listing\n");  // as if KolvexPrint had run before
    WaitRecord record;
    wait_record = &record;
    wait_capture = &capture;
    EXPECT_EQ(kolvex::selftest::FinishSelfTest(copy.data(), n, kSecondStack.data(), RecordingWait),
              exit_code);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.seconds, 10.0);
    EXPECT_EQ(record.written_before, std::string("listing\n") + lines);
    EXPECT_EQ(capture.Text(), record.written_before) << "nothing written after the wait";
  }
}

}  // namespace
