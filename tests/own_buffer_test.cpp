// own_buffer_test.cpp: stacks in buffers of the caller's: null buffers, several stacks side by
// side, and the version the library reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "faces.h"
#include "stdout_capture.h"

namespace {

using kolvex::testing::Buffer;

TEST(OwnBufferTest, NullStackChangesNothingAndSaysSo) {
  std::array<std::int32_t, 4> copy = {7, 7, 7, 7};
  char text[8] = "unused";
  KolvexStackInit(nullptr);
  KolvexStackClear(nullptr);
  EXPECT_EQ(KolvexStackAppend(nullptr, 0x2000, 0xFAFB), 0);
  EXPECT_EQ(KolvexStackAppendData(nullptr, 0x39, 0x341032, 4), 0);
  EXPECT_EQ(KolvexStackMultiRead(nullptr, 0x39, 0, 0x341080, 2, 2), 0);
  EXPECT_EQ(KolvexStackMultiRead(nullptr, 0x39, 0, 0x341080, 0, 2), 0);
  EXPECT_EQ(KolvexStackMultiWrite(nullptr, 0x39, 0, 0x341080, 2, 2, 0), 0);
  EXPECT_EQ(KolvexStackConditionalRead(nullptr, 0x39, 0, 0x34100E, 1), 0);
  EXPECT_EQ(KolvexStackGet(nullptr, 4, copy.data()), -1);
  EXPECT_EQ(KolvexStackListing(nullptr, text, sizeof text), -1);
  EXPECT_EQ(copy, (std::array<std::int32_t, 4>{7, 7, 7, 7}));
  EXPECT_STREQ(text, "unused");
  kolvex::testing::StdoutCapture capture;
  KolvexStackPrint(nullptr);
  EXPECT_EQ(capture.Text(), "");
}

// A setup stack and a readout stack built at once, beside fStack: each keeps its own words,
// and neither the other buffer nor fStack sees any of them.
TEST(OwnBufferTest, StacksSideBySideKeepTheirOwnWords) {
  std::fill(std::begin(fStack), std::end(fStack), 0);
  Buffer first{};
  Buffer second{};
  kolvex::CommandStack a(first);
  a.Init();
  KolvexStackClear(second.data());
  EXPECT_TRUE(a.AppendData(0x39, 0x341032, 4));
  EXPECT_EQ(KolvexStackMultiRead(second.data(), 0x39, 0, 0x341080, 2, 2), 1);
  EXPECT_TRUE(a.Append(0x2000, 0xFAFB));
  EXPECT_EQ(KolvexStackConditionalRead(second.data(), 0x39, 0, 0x34100E, 1), 1);

  EXPECT_EQ(std::vector<std::int32_t>(first.begin(), first.begin() + 12),
            (std::vector<std::int32_t>{11, 0, 0x39, 0, 0x1032, 0x34, 4, 0, 0x2000, 0, 0xFAFB, 0}));
  EXPECT_EQ(
      std::vector<std::int32_t>(second.begin(), second.begin() + 20),
      (std::vector<std::int32_t>{19,    0,   0x139,  0,    0x1080, 0x34, 0x139,  0,    0x1082, 0x34,
                                 0x139, 0x2, 0x100E, 0x34, 0x139,  0xA,  0x100E, 0x34, 1,      0}));
  EXPECT_TRUE(std::all_of(first.begin() + 12, first.end(), [](int w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(second.begin() + 20, second.end(), [](int w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(fStack), std::end(fStack), [](int w) { return w == 0; }));

  std::array<std::int32_t, 20> copy{};
  EXPECT_EQ(KolvexStackGet(second.data(), 20, copy.data()), 19);
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), second.begin()));
  EXPECT_EQ(fStack[0], 0) << "the global stack is not involved";
}

// The version the linked library reports, the headers' and the project's are one: a library of
// another build, or a header left over from another version, shows here.
TEST(VersionTest, LibraryHeadersAndProjectAgree) {
  char from_parts[32];
  std::snprintf(from_parts, sizeof from_parts, "%d.%d.%d", KOLVEX_VERSION_MAJOR,
                KOLVEX_VERSION_MINOR, KOLVEX_VERSION_PATCH);
  EXPECT_STREQ(KOLVEX_VERSION_STRING, KOLVEX_TEST_PROJECT_VERSION);
  EXPECT_STREQ(from_parts, KOLVEX_TEST_PROJECT_VERSION);
  EXPECT_STREQ(KolvexVersion(), KOLVEX_TEST_PROJECT_VERSION);
}

}  // namespace
