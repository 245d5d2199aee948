// listing_test.cpp: the listing, through every entry point that writes it, as text and printed;
// cut short as snprintf cuts; whole among the output of other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "faces.h"
#include "stdout_capture.h"

namespace {

using kolvex::testing::Buffer;

const std::string kSizeLineTail = " __________________________________\n";

// The listing as text, asked for the way a C caller would: its length first, then the text.
std::string ListingText(const Buffer& stack) {
  const std::int32_t length = KolvexStackListing(stack.data(), nullptr, 0);
  std::vector<char> text(static_cast<std::size_t>(length) + 1, 'x');
  EXPECT_EQ(KolvexStackListing(stack.data(), text.data(), length + 1), length);
  EXPECT_EQ(text[static_cast<std::size_t>(length)], '\0');
  return std::string(text.data(), static_cast<std::size_t>(length));
}

template <typename Print>
std::string Printed(Print print) {
  kolvex::testing::StdoutCapture capture;
  print();
  return capture.Text();
}

struct EntryPoint {
  const char* name;
  std::string (*list)(const Buffer& stack);
};

const EntryPoint kEntryPoints[] = {
    {"KolvexPrint",
     [](const Buffer& stack) {
       std::copy(stack.begin(), stack.end(), fStack);
       return Printed([] { KolvexPrint(); });
     }},
    {"KolvexStackPrint",
     [](const Buffer& stack) { return Printed([&] { KolvexStackPrint(stack.data()); }); }},
    {"KolvexStackListing", ListingText},
    {"CommandStackPrint",
     [](const Buffer& stack) {
       Buffer own = stack;
       return Printed([&] { kolvex::CommandStack(own).Print(); });
     }},
    {"CommandStackListing",
     [](const Buffer& stack) {
       Buffer own = stack;
       std::vector<char> text(KOLVEX_LISTING_SIZE);
       const std::int32_t length =
           kolvex::CommandStack(own).Listing(text.data(), KOLVEX_LISTING_SIZE);
       return std::string(text.data(), static_cast<std::size_t>(length));
     }},
};

Buffer AfterOneAppend() {
  Buffer stack{};
  KolvexStackInit(stack.data());
  KolvexStackAppend(stack.data(), 0x2000, 0xFAFB);
  return stack;
}

Buffer WithCount(std::int32_t count) {
  Buffer stack;
  stack.fill(0x1111);
  stack[0] = count;
  return stack;
}

// A full buffer of values of every width: 32-bit patterns keep all their digits.
Buffer FullOfEveryWidth() {
  Buffer stack;
  std::iota(stack.begin(), stack.end(), 0);
  stack[0] = 999;
  stack[1] = -1;
  stack[2] = 0x12345;
  return stack;
}

std::string FullOfEveryWidthListing() {
  std::string text = "0x03e7\n0xffffffff\n0x12345\n";
  for (int i = 3; i < KOLVEX_STACK_SIZE; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "0x%04x\n", i);
    text += line;
  }
  return text + "size of stack 1000" + kSizeLineTail;
}

// Listings written out by hand.
struct ListingCase {
  const char* name;
  Buffer (*stack)();
  std::string text;
};

const ListingCase kListingCases[] = {
    {"BeforeInit", [] { return Buffer{}; }, "0x0000\nsize of stack 1" + kSizeLineTail},
    {"Initialised",
     [] {
       Buffer stack{};
       KolvexStackInit(stack.data());
       return stack;
     },
     "0x0001\n0x0000\nsize of stack 2" + kSizeLineTail},
    {"OneAppend", AfterOneAppend,
     "0x0005\n0x0000\n0x2000\n0x0000\n0xfafb\n0x0000\nsize of stack 6" + kSizeLineTail},
    {"FullBufferShowsEveryDigit", FullOfEveryWidth, FullOfEveryWidthListing()},
    // A corrupt count shows, and nothing past element 0 is read.
    {"CountAboveTheBuffer", [] { return WithCount(1000); }, "0x03e8\n"},
    {"NegativeCount", [] { return WithCount(-1); }, "0xffffffff\n"},
    {"MostNegativeCount", [] { return WithCount(INT_MIN); }, "0x80000000\n"},
};

class ListingTest : public ::testing::TestWithParam<std::tuple<EntryPoint, ListingCase>> {};

TEST_P(ListingTest, IsTheTextWrittenOutByHand) {
  const auto& [entry_point, c] = GetParam();
  EXPECT_EQ(entry_point.list(c.stack()), c.text);
}

INSTANTIATE_TEST_SUITE_P(Stacks, ListingTest,
                         ::testing::Combine(::testing::ValuesIn(kEntryPoints),
                                            ::testing::ValuesIn(kListingCases)),
                         kolvex::testing::FaceAndCaseName());

TEST(ListingSizeTest, LongestListingFillsListingSizeExactly) {
  Buffer stack;
  stack.fill(-1);
  stack[0] = 999;
  const std::string text = ListingText(stack);
  EXPECT_EQ(text.size() + 1, static_cast<std::size_t>(KOLVEX_LISTING_SIZE));
  EXPECT_EQ(text.substr(0, 18), "0x03e7\n0xffffffff\n");
  EXPECT_EQ(text.substr(text.size() - 54), "size of stack 1000" + kSizeLineTail);
}

// Like snprintf: never more than size - 1 characters, always a NUL when size > 0, and the
// whole length as the result; a text buffer larger than size is not touched past it.
TEST(ListingSizeTest, CutsShortLikeSnprintf) {
  const Buffer stack = AfterOneAppend();
  const std::string whole = ListingText(stack);
  const auto length = static_cast<std::int32_t>(whole.size());
  for (std::int32_t size : {-1, 0, 1, 2, 7, 8, length - 1, length, length + 1, length + 40}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    std::vector<char> text(static_cast<std::size_t>(length) + 64, '#');
    EXPECT_EQ(KolvexStackListing(stack.data(), text.data(), size), length);
    const std::int32_t kept = size > 0 ? std::min(size - 1, length) : 0;
    EXPECT_EQ(std::string(text.data(), static_cast<std::size_t>(kept)), whole.substr(0, kept));
    const auto untouched_from = static_cast<std::ptrdiff_t>(size > 0 ? kept + 1 : 0);
    if (size > 0) {
      EXPECT_EQ(text[static_cast<std::size_t>(kept)], '\0');
    }
    EXPECT_TRUE(
        std::all_of(text.begin() + untouched_from, text.end(), [](char ch) { return ch == '#'; }));
  }
  EXPECT_EQ(KolvexStackListing(stack.data(), nullptr, 100), length);
}

// Threads that each print listings longer than stdio's buffer: the output must be whole
// listings, one after another, each of them one of the threads'.
TEST(ListingThreadsTest, ListingsOfThreadsNeverMix) {
  constexpr int kThreads = 4;
  constexpr int kListingsEach = 25;
  std::vector<Buffer> stacks(kThreads);
  std::vector<std::string> listings;
  for (int t = 0; t < kThreads; ++t) {
    stacks[t].fill(0x1000 * (t + 1));
    stacks[t][0] = 999;
    listings.push_back(ListingText(stacks[t]));
  }

  kolvex::testing::StdoutCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&stacks, t] {
      for (int i = 0; i < kListingsEach; ++i) {
        KolvexStackPrint(stacks[t].data());
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  const std::string output = capture.Text();

  std::size_t position = 0;
  int whole = 0;
  while (position < output.size()) {
    const auto found = std::find_if(listings.begin(), listings.end(), [&](const std::string& l) {
      return output.compare(position, l.size(), l) == 0;
    });
    ASSERT_NE(found, listings.end()) << "listings mixed after " << whole << " whole ones";
    position += found->size();
    ++whole;
  }
  EXPECT_EQ(whole, kThreads * kListingsEach);
}

}  // namespace
