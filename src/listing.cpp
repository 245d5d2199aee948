// listing.cpp: the listing of a command stack, on standard output or into text.
#include "listing.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "stack_rules.hpp"

namespace kolvex {
namespace {

// The longest lines: a word line of a value with all 32 bits ("0xffffffff\n"), and the size
// line of a full buffer. Element 0 of a listing with a size line holds at most 999 ("0x03e7\n").
constexpr std::int32_t kLongestWordLine = 11;
constexpr std::int32_t kLongestSizeLine = 54;
constexpr std::int32_t kLongestCountLine = 7;
static_assert(KOLVEX_LISTING_SIZE ==
                  kLongestCountLine + kLastIndex * kLongestWordLine + kLongestSizeLine + 1,
              "KOLVEX_LISTING_SIZE must hold the longest listing and its NUL");

constexpr char kSizeLineStart[] = "size of stack ";
constexpr char kSizeLineEnd[] = " __________________________________\n";  // 34 underscores

// The line of an element, as printf's "0x%04x\n" writes it: "0x", the 32-bit pattern in
// lower-case hexadecimal with at least four digits, a line feed. Returns its length.
std::size_t FormatWordLine(std::uint32_t value, char* line) noexcept {
  char digits[8];
  std::size_t count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count < 4) {
    digits[count++] = '0';
  }
  line[0] = '0';
  line[1] = 'x';
  std::reverse_copy(digits, digits + count, line + 2);
  line[2 + count] = '\n';
  return count + 3;
}

// The size line, as printf's "size of stack %d ____...\n" writes it for a size of 1 to 1000.
std::size_t FormatSizeLine(std::int32_t size, char* line) noexcept {
  char* out = std::copy_n(kSizeLineStart, sizeof kSizeLineStart - 1, line);
  char digits[4];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  out = std::reverse_copy(digits, digits + count, out);
  out = std::copy_n(kSizeLineEnd, sizeof kSizeLineEnd - 1, out);
  return static_cast<std::size_t>(out - line);
}

// The lines of the listing of a stack: one per element from 0 to N, then the size line. With
// a count outside 0..kLastIndex only element 0 is listed, and nothing past it is read.
class ListingLines {
 public:
  static constexpr std::size_t kLineRoom = kLongestSizeLine;

  explicit ListingLines(const std::int32_t* words) noexcept
      : words_(words), sound_(rules::CountIsSound(words[0])) {}

  std::int32_t Count() const noexcept { return sound_ ? words_[0] + 2 : 1; }

  // Writes line `index` (no NUL) into `line`, which has room for kLineRoom characters;
  // returns its length.
  std::size_t Format(std::int32_t index, char* line) const noexcept {
    if (!sound_ || index <= words_[0]) {
      return FormatWordLine(rules::Bits(words_[index]), line);
    }
    return FormatSizeLine(words_[0] + 1, line);
  }

 private:
  const std::int32_t* words_;
  bool sound_;
};

// stdout's lock, which stdio takes around each call and a thread may hold across several.
void LockStandardOutput() noexcept {
#ifdef _WIN32
  _lock_file(stdout);
#else
  flockfile(stdout);
#endif
}

void UnlockStandardOutput() noexcept {
#ifdef _WIN32
  _unlock_file(stdout);
#else
  funlockfile(stdout);
#endif
}

}  // namespace

void PrintListing(const std::int32_t* words) noexcept {
  const ListingLines lines(words);
  LockStandardOutput();
  // Lines are gathered and written to standard output a few hundred at a time.
  char chunk[4096];
  std::size_t used = 0;
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    if (sizeof chunk - used < ListingLines::kLineRoom) {
      std::fwrite(chunk, 1, used, stdout);
      used = 0;
    }
    used += lines.Format(i, chunk + used);
  }
  std::fwrite(chunk, 1, used, stdout);
  UnlockStandardOutput();
}

std::int32_t WriteListing(const std::int32_t* words, char* text, std::int32_t size) noexcept {
  const ListingLines lines(words);
  // Characters that may go into text: all but the NUL's.
  const std::size_t room = text == nullptr || size <= 0 ? 0 : static_cast<std::size_t>(size) - 1;
  std::size_t length = 0;
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    char line[ListingLines::kLineRoom];
    const std::size_t line_length = lines.Format(i, line);
    if (length < room) {
      std::memcpy(text + length, line, std::min(line_length, room - length));
    }
    length += line_length;
  }
  if (text != nullptr && size > 0) {
    text[std::min(length, room)] = '\0';
  }
  return static_cast<std::int32_t>(length);
}

}  // namespace kolvex
