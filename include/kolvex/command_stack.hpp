// command_stack.hpp: the command stack builder for C++, on a buffer the caller owns.
#ifndef KOLVEX_COMMAND_STACK_HPP
#define KOLVEX_COMMAND_STACK_HPP

#include <cstdint>
#include <span>

#include "kolvex/kolvex.h"

namespace kolvex {

// Elements of a stack buffer; the stack is elements 0 to N, so N is at most kLastIndex.
inline constexpr std::int32_t kStackSize = KOLVEX_STACK_SIZE;
inline constexpr std::int32_t kLastIndex = kStackSize - 1;

// Words an entry takes: command value and address, then the data value if it has one.
inline constexpr std::int32_t kEntryWords = 4;
inline constexpr std::int32_t kDataEntryWords = 6;
inline constexpr std::int32_t kConditionalReadWords = kEntryWords + kDataEntryWords;

// Bits the encoders OR into the caller's address modifier to form a command value.
inline constexpr std::uint32_t kReadBit = 0x100;           // every read entry
inline constexpr std::uint32_t kConditionalBit = 0x20000;  // both conditional-read entries
inline constexpr std::uint32_t kConditionOperandBit =
    0x80000;  // its second, operand-carrying entry

// A command stack in a buffer of kStackSize elements that the caller owns and that outlives
// this object. Holds nothing but a pointer to it, so several stacks can be built side by side;
// the C functions are this type applied to fStack and produce the same words.
//
// Layout: element 0 holds N, the index of the last element in use; element 1 the leading word
// (0 after Init); elements 2 to N the 16-bit words in call order. Every 32-bit value takes two
// words, bits 0-15 first. An append that returns false changed no element at all: it is
// refused when its words would take N past kLastIndex, or when element 0 holds a count outside
// 0..kLastIndex. Nothing here allocates, throws or locks; use one stack from one thread at a time.
class KOLVEX_API CommandStack {
 public:
  explicit CommandStack(std::span<std::int32_t, kStackSize> buffer) noexcept
      : words_(buffer.data()) {}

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

  // Lists the stack on standard output with printf, one "0x%04x" line per element from 0 to
  // N and then the size line. With a count outside 0..kLastIndex only element 0 is listed.
  void Print() const;

 private:
  // Where `words` more words would go, or nullptr when they do not fit.
  std::int32_t* FreeSpaceFor(std::int64_t words) const noexcept;

  std::int32_t* words_;
};

}  // namespace kolvex

#endif  // KOLVEX_COMMAND_STACK_HPP
