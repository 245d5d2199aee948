// own_buffer_test.cpp: the KolvexStack functions on buffers of the caller's: null buffers,
// the listing as text, and the version.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "kolvex/kolvex.h"
#include "stdout_capture.h"

namespace {

using Buffer = std::array<std::int32_t, KOLVEX_STACK_SIZE>;

const std::string kSizeLineTail = " __________________________________\n";

// The listing as text, asked for the way a C caller would: its length first, then the text.
std::string Listing(const Buffer& stack) {
  const std::int32_t length = KolvexStackListing(stack.data(), nullptr, 0);
  std::vector<char> text(static_cast<std::size_t>(length) + 1, 'x');
  EXPECT_EQ(KolvexStackListing(stack.data(), text.data(), length + 1), length);
  EXPECT_EQ(text[length], '\0');
  return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string Printed(const Buffer& stack) {
  kolvex::testing::StdoutCapture capture;
  KolvexStackPrint(stack.data());
  return capture.Text();
}

Buffer AfterOneAppend() {
  Buffer stack{};
  KolvexStackInit(stack.data());
  KolvexStackAppend(stack.data(), 0x2000, 0xFAFB);
  return stack;
}

// Listings written out by hand, and the same text from KolvexStackPrint.
struct ListingCase {
  const char* name;
  std::function<Buffer()> stack;
  std::string text;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

class ListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, IsThePrintedTextAsAString) {
  const ListingCase& c = GetParam();
  const Buffer stack = c.stack();
  EXPECT_EQ(Listing(stack), c.text);
  EXPECT_EQ(Printed(stack), c.text);
}

Buffer WithCount(std::int32_t count) {
  Buffer stack{};
  stack.fill(0x1111);
  stack[0] = count;
  return stack;
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, ListingTest,
    ::testing::Values(
        ListingCase{"BeforeInit", [] { return Buffer{}; },
                    "0x0000\nsize of stack 1" + kSizeLineTail},
        ListingCase{
            "OneAppend", AfterOneAppend,
            "0x0005\n0x0000\n0x2000\n0x0000\n0xfafb\n0x0000\nsize of stack 6" + kSizeLineTail},
        ListingCase{"CountAboveTheBuffer", [] { return WithCount(1000); }, "0x03e8\n"},
        ListingCase{"NegativeCount", [] { return WithCount(-1); }, "0xffffffff\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListingTest, LongestListingFillsListingSizeExactly) {
  Buffer stack;
  stack.fill(-1);
  stack[0] = 999;
  const std::string text = Listing(stack);
  EXPECT_EQ(text.size() + 1, static_cast<std::size_t>(KOLVEX_LISTING_SIZE));
  EXPECT_EQ(text.substr(0, 18), "0x03e7\n0xffffffff\n");
  EXPECT_EQ(text.substr(text.size() - 54), "size of stack 1000" + kSizeLineTail);
  EXPECT_EQ(Printed(stack), text);
}

// Like snprintf: never more than size - 1 characters, always a NUL when size > 0, and the
// whole length as the result; a text buffer larger than size is not touched past it.
TEST(ListingTest, CutsShortLikeSnprintf) {
  const Buffer stack = AfterOneAppend();
  const std::string whole = Listing(stack);
  const auto length = static_cast<std::int32_t>(whole.size());
  for (std::int32_t size : {-1, 0, 1, 2, 7, 8, length - 1, length, length + 1, length + 40}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    std::vector<char> text(static_cast<std::size_t>(length) + 64, '#');
    EXPECT_EQ(KolvexStackListing(stack.data(), text.data(), size), length);
    const std::int32_t kept = size > 0 ? std::min(size - 1, length) : 0;
    EXPECT_EQ(std::string(text.data(), static_cast<std::size_t>(kept)), whole.substr(0, kept));
    const auto untouched_from = static_cast<std::size_t>(size > 0 ? kept + 1 : 0);
    if (size > 0) {
      EXPECT_EQ(text[kept], '\0');
    }
    EXPECT_TRUE(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(untouched_from), text.end(),
                            [](char ch) { return ch == '#'; }));
  }
  EXPECT_EQ(KolvexStackListing(stack.data(), nullptr, 100), length);
}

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

TEST(OwnBufferTest, GetCopiesFromTheGivenStackOnly) {
  std::fill(std::begin(fStack), std::end(fStack), 0);
  const Buffer stack = AfterOneAppend();
  std::array<std::int32_t, 8> copy;
  copy.fill(-7);
  EXPECT_EQ(KolvexStackGet(stack.data(), 8, copy.data()), 5);
  EXPECT_EQ(copy, (std::array<std::int32_t, 8>{5, 0, 0x2000, 0, 0xFAFB, 0, -7, -7}));
  EXPECT_EQ(KolvexStackGet(stack.data(), 5, copy.data()), -1);
  EXPECT_EQ(fStack[0], 0) << "the global stack is not involved";
}

TEST(OwnBufferTest, VersionIsTheHeadersVersion) {
  char expected[32];
  std::snprintf(expected, sizeof expected, "%d.%d.%d", KOLVEX_VERSION_MAJOR, KOLVEX_VERSION_MINOR,
                KOLVEX_VERSION_PATCH);
  EXPECT_STREQ(KolvexVersion(), expected);
  EXPECT_STREQ(KolvexVersion(), KOLVEX_VERSION_STRING);
}

}  // namespace
