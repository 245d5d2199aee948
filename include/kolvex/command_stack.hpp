// command_stack.hpp: the command stack builder for C++, on a buffer the caller owns.
#ifndef KOLVEX_COMMAND_STACK_HPP
#define KOLVEX_COMMAND_STACK_HPP

// MSVC reports the language standard in _MSVC_LANG; __cplusplus stays 199711L without
// /Zc:__cplusplus.
#if defined(_MSVC_LANG) && _MSVC_LANG > __cplusplus
#define KOLVEX_CPLUSPLUS _MSVC_LANG
#else
#define KOLVEX_CPLUSPLUS __cplusplus
#endif
#if KOLVEX_CPLUSPLUS < 201703L
#error "kolvex/command_stack.hpp needs C++17 or later; from C, include kolvex/kolvex.h"
#endif

#include <array>
#include <cstdint>
#if KOLVEX_CPLUSPLUS >= 202002L && __has_include(<span>)
#include <span>
#endif

#include "kolvex/kolvex.h"

namespace kolvex {

// Elements of a stack buffer; the stack is elements 0 to N, so N is at most kLastIndex.
inline constexpr std::int32_t kStackSize = KOLVEX_STACK_SIZE;
inline constexpr std::int32_t kLastIndex = kStackSize - 1;

// Words an entry takes: command value and address, then the data value if it has one.
inline constexpr std::int32_t kEntryWords = 4;
inline constexpr std::int32_t kDataEntryWords = 6;
inline constexpr std::int32_t kConditionalReadWords = kEntryWords + kDataEntryWords;

// Bits the encoders OR into the caller's address modifier to form a command value: the read
// bit on every read entry, the conditional bit on both entries of a conditional read, and the
// operand bit on its second entry, the one followed by a data value.
inline constexpr std::uint32_t kReadBit = 0x100;
inline constexpr std::uint32_t kConditionalBit = 0x20000;
inline constexpr std::uint32_t kConditionOperandBit = 0x80000;

// A command stack in a buffer of kStackSize elements that the caller owns and that outlives
// this object. Holds nothing but a pointer to it, so several stacks can be built side by side;
// the C functions are this type applied to fStack and produce the same words.
//
// Layout: element 0 holds N, the index of the last element in use; element 1 the leading word
// (0 after Init); elements 2 to N the 16-bit words in call order. Every 32-bit value takes two
// words, bits 0-15 first. An append that returns false changed no element at all: it is
// refused when its words would take N past kLastIndex, or when element 0 holds a count outside
// 0..kLastIndex. Nothing here allocates, throws or locks; use one stack from one thread at a time.
//
// Everything is inline here, over the C functions of kolvex/kolvex.h, so a program built with
// any C++ compiler or standard library links against the one library through C names alone.
class CommandStack {
 public:
  explicit CommandStack(std::array<std::int32_t, kStackSize>& buffer) noexcept
      : words_(buffer.data()) {}
  explicit CommandStack(std::int32_t (&buffer)[kStackSize]) noexcept : words_(buffer) {}
#if defined(__cpp_lib_span)
  explicit CommandStack(std::span<std::int32_t, kStackSize> buffer) noexcept
      : words_(buffer.data()) {}
#endif
  // A stack over a buffer known only by its address, as C passes it. The caller vouches that
  // it has kStackSize elements; prefer the constructors, which let the compiler check that.
  static CommandStack OnBuffer(std::int32_t* buffer) noexcept {
    return CommandStack(BufferAddress{}, buffer);
  }

  // Starts an empty stack: N = 1, leading word 0. Elements 2 and up keep what they held.
  void Init() noexcept;
  // Exactly Init.
  void Clear() noexcept;

  // Appends cmd and addr (4 words).
  bool Append(std::int32_t cmd, std::int32_t addr) noexcept;
  // Appends cmd, addr and data (6 words).
  bool AppendData(std::int32_t cmd, std::int32_t addr, std::int32_t data) noexcept;

  // Appends count reads (4 words each) with command value am | kReadBit, entry i at address
  // base + addr + i * increment, wrapping at 32 bits. All or nothing; count <= 0 appends
  // nothing and returns whether the count in element 0 is sound.
  bool MultiRead(std::int32_t am, std::int32_t base, std::int32_t addr, std::int32_t count,
                 std::int32_t increment) noexcept;
  // Appends count writes of data (6 words each) with command value am, addressed as MultiRead.
  bool MultiWrite(std::int32_t am, std::int32_t base, std::int32_t addr, std::int32_t count,
                  std::int32_t increment, std::int32_t data) noexcept;
  // Appends two reads of base | addr (10 words): one with am | kReadBit | kConditionalBit,
  // then one with kConditionOperandBit also set, followed by data.
  bool ConditionalRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                       std::int32_t data) noexcept;

  // Copies elements 0 to N into stack[0..N] and returns N. When the stack has more than
  // capacity elements, copies the first capacity of them and returns -1. Never writes
  // stack[capacity] or beyond. Returns -1, writing nothing, for a null stack or a count
  // outside 0..kLastIndex.
  std::int32_t Get(std::int32_t capacity, std::int32_t* stack) const noexcept;

  // Lists the stack on standard output, one "0x%04x" line per element from 0 to N and then
  // the size line "size of stack N+1 ____...". With a count outside 0..kLastIndex only
  // element 0 is listed.
  void Print() const noexcept { KolvexStackPrint(words_); }

  // Writes the text Print writes into text, as snprintf does: at most size - 1 characters and
  // a terminating NUL when size > 0; nothing when size <= 0 or text is null. Returns the
  // length of the whole listing, so a call with size 0 asks for it. KOLVEX_LISTING_SIZE is
  // enough for any buffer content.
  std::int32_t Listing(char* text, std::int32_t size) const noexcept {
    return KolvexStackListing(words_, text, size);
  }

  // The buffer this stack is built in, for the C functions that take one.
  std::int32_t* Buffer() const noexcept { return words_; }

 private:
  struct BufferAddress {};
  CommandStack(BufferAddress, std::int32_t* buffer) noexcept : words_(buffer) {}

  // Where `words` more words would go, or nullptr when they do not fit.
  std::int32_t* FreeSpaceFor(std::int64_t words) const noexcept;

  std::int32_t* words_;
};

// The rules are inline, so that a call costs little more than the stores it makes.

namespace detail {

// All word arithmetic is unsigned 32-bit, so negative arguments and wrapping addresses are
// well defined and every stored word is in 0..0xFFFF.
inline constexpr std::uint32_t kWordMask = 0xFFFF;
inline constexpr int kWordBits = 16;

inline std::uint32_t Bits(std::int32_t value) noexcept { return static_cast<std::uint32_t>(value); }

// Stores a 32-bit value as two words, bits 0-15 first; returns the element after them.
inline std::int32_t* PutValue(std::int32_t* out, std::uint32_t value) noexcept {
  out[0] = static_cast<std::int32_t>(value & kWordMask);
  out[1] = static_cast<std::int32_t>((value >> kWordBits) & kWordMask);
  return out + 2;
}

inline std::int32_t* PutEntry(std::int32_t* out, std::uint32_t cmd, std::uint32_t addr) noexcept {
  return PutValue(PutValue(out, cmd), addr);
}

inline std::int32_t* PutDataEntry(std::int32_t* out, std::uint32_t cmd, std::uint32_t addr,
                                  std::uint32_t data) noexcept {
  return PutValue(PutEntry(out, cmd, addr), data);
}

inline bool CountIsSound(std::int32_t count) noexcept { return count >= 0 && count <= kLastIndex; }

}  // namespace detail

inline std::int32_t* CommandStack::FreeSpaceFor(std::int64_t words) const noexcept {
  if (words < 0 || words > kLastIndex) {
    return nullptr;
  }
  // One unsigned comparison refuses a negative count too; for an append of a fixed size the
  // whole check is a single compare.
  const std::int32_t count = words_[0];
  if (static_cast<std::uint32_t>(count) > static_cast<std::uint32_t>(kLastIndex - words)) {
    return nullptr;
  }
  return words_ + count + 1;
}

inline void CommandStack::Init() noexcept {
  words_[0] = 1;
  words_[1] = 0;
}

inline void CommandStack::Clear() noexcept { Init(); }

inline bool CommandStack::Append(std::int32_t cmd, std::int32_t addr) noexcept {
  std::int32_t* out = FreeSpaceFor(kEntryWords);
  if (out == nullptr) {
    return false;
  }
  detail::PutEntry(out, detail::Bits(cmd), detail::Bits(addr));
  words_[0] += kEntryWords;
  return true;
}

inline bool CommandStack::AppendData(std::int32_t cmd, std::int32_t addr,
                                     std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  detail::PutDataEntry(out, detail::Bits(cmd), detail::Bits(addr), detail::Bits(data));
  words_[0] += kDataEntryWords;
  return true;
}

inline bool CommandStack::MultiRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                                    std::int32_t count, std::int32_t increment) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(std::int64_t{entries} * kEntryWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t cmd = detail::Bits(am) | kReadBit;
  std::uint32_t address = detail::Bits(base) + detail::Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = detail::PutEntry(out, cmd, address);
    address += detail::Bits(increment);
  }
  words_[0] += entries * kEntryWords;
  return true;
}

inline bool CommandStack::MultiWrite(std::int32_t am, std::int32_t base, std::int32_t addr,
                                     std::int32_t count, std::int32_t increment,
                                     std::int32_t data) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(std::int64_t{entries} * kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  std::uint32_t address = detail::Bits(base) + detail::Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = detail::PutDataEntry(out, detail::Bits(am), address, detail::Bits(data));
    address += detail::Bits(increment);
  }
  words_[0] += entries * kDataEntryWords;
  return true;
}

inline bool CommandStack::ConditionalRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                                          std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(kConditionalReadWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t address = detail::Bits(base) | detail::Bits(addr);
  const std::uint32_t first = detail::Bits(am) | kReadBit | kConditionalBit;
  out = detail::PutEntry(out, first, address);
  detail::PutDataEntry(out, first | kConditionOperandBit, address, detail::Bits(data));
  words_[0] += kConditionalReadWords;
  return true;
}

inline std::int32_t CommandStack::Get(std::int32_t capacity, std::int32_t* stack) const noexcept {
  const std::int32_t count = words_[0];
  if (stack == nullptr || !detail::CountIsSound(count)) {
    return -1;
  }
  const std::int32_t length = count + 1;
  const std::int32_t copied = capacity < length ? (capacity > 0 ? capacity : 0) : length;
  for (std::int32_t i = 0; i < copied; ++i) {
    stack[i] = words_[i];
  }
  return copied == length ? count : -1;
}

}  // namespace kolvex

#endif  // KOLVEX_COMMAND_STACK_HPP
