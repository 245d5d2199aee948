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
// this object. It holds nothing but the buffer's address, so several stacks can be built side by
// side, and a copy is the same stack.
//
// Every member is one call of a KolvexStack function of kolvex/kolvex.h, which applies the
// rules the library compiles once (see kolvex(3) for the layout of the words). So a program
// built with any C++ compiler and standard library (MSVC, clang with libc++) links against the
// one library through C names alone, and a fix of the library reaches every program through the
// shared library, with no rebuild.
//
// An append that returns false changed no element at all: its words would take N past
// kLastIndex, or element 0 holds a count outside 0..kLastIndex. Nothing here allocates, throws
// or locks: calls on one buffer must not overlap when one of them changes it.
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
  void Init() noexcept { KolvexStackInit(words_); }
  // Exactly Init.
  void Clear() noexcept { KolvexStackClear(words_); }

  // Appends cmd and addr (4 words), each value low half first.
  [[nodiscard]] bool Append(std::int32_t cmd, std::int32_t addr) noexcept {
    return KolvexStackAppend(words_, cmd, addr) != 0;
  }
  // Appends cmd, addr and data (6 words).
  [[nodiscard]] bool AppendData(std::int32_t cmd, std::int32_t addr, std::int32_t data) noexcept {
    return KolvexStackAppendData(words_, cmd, addr, data) != 0;
  }

  // Appends count reads (4 words each) with command value am | kReadBit, entry i at address
  // base + addr + i * increment, wrapping at 32 bits. All or nothing; count <= 0 appends
  // nothing and returns whether the count in element 0 is sound.
  [[nodiscard]] bool MultiRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                               std::int32_t count, std::int32_t increment) noexcept {
    return KolvexStackMultiRead(words_, am, base, addr, count, increment) != 0;
  }
  // Appends count writes of data (6 words each) with command value am, addressed as MultiRead.
  [[nodiscard]] bool MultiWrite(std::int32_t am, std::int32_t base, std::int32_t addr,
                                std::int32_t count, std::int32_t increment,
                                std::int32_t data) noexcept {
    return KolvexStackMultiWrite(words_, am, base, addr, count, increment, data) != 0;
  }
  // Appends two reads of base | addr (10 words): one with am | kReadBit | kConditionalBit,
  // then one with kConditionOperandBit also set, followed by data.
  [[nodiscard]] bool ConditionalRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                                     std::int32_t data) noexcept {
    return KolvexStackConditionalRead(words_, am, base, addr, data) != 0;
  }

  // Copies elements 0 to N into stack[0..N] and returns N. When the stack has more than
  // capacity elements, copies the first capacity of them and returns -1. Never writes
  // stack[capacity] or beyond. Returns -1, writing nothing, for a null stack or a count
  // outside 0..kLastIndex.
  std::int32_t Get(std::int32_t capacity, std::int32_t* stack) const noexcept {
    return KolvexStackGet(words_, capacity, stack);
  }

  // Lists the stack on standard output, one "0x%04x" line per element from 0 to N and then
  // the size line "size of stack N+1 ____...", as one unit among the threads' output. With a
  // count outside 0..kLastIndex only element 0 is listed.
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

  std::int32_t* words_;
};

}  // namespace kolvex

#endif  // KOLVEX_COMMAND_STACK_HPP
