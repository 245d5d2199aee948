// stack_rules.hpp: the rules of a command stack buffer, which every C function applies (inside
// the library only; the public headers hold none of them).
#ifndef KOLVEX_SRC_STACK_RULES_HPP
#define KOLVEX_SRC_STACK_RULES_HPP

#include <cstdint>

#include "kolvex/command_stack.hpp"

namespace kolvex::rules {

// All word arithmetic is unsigned 32-bit, so negative arguments and wrapping addresses are well
// defined and every stored word is in 0..0xFFFF.
inline constexpr std::uint32_t kWordMask = 0xFFFF;
inline constexpr int kWordBits = 16;

inline std::uint32_t Bits(std::int32_t value) noexcept { return static_cast<std::uint32_t>(value); }

// Whether element 0 holds a count the buffer can have: the stack is elements 0 to N.
inline bool CountIsSound(std::int32_t count) noexcept { return count >= 0 && count <= kLastIndex; }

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

// Where `words` more words would go in the buffer `stack`, or nullptr when they do not fit or
// element 0 holds no sound count. Nothing past element kLastIndex is ever handed out.
inline std::int32_t* FreeSpaceFor(std::int32_t* stack, std::int64_t words) noexcept {
  if (words < 0 || words > kLastIndex) {
    return nullptr;
  }
  // One unsigned comparison refuses a negative count too; for an append of a fixed size the
  // whole check is a single compare.
  const std::int32_t count = stack[0];
  if (static_cast<std::uint32_t>(count) > static_cast<std::uint32_t>(kLastIndex - words)) {
    return nullptr;
  }
  return stack + count + 1;
}

inline void Init(std::int32_t* stack) noexcept {
  stack[0] = 1;
  stack[1] = 0;
}

// The appends: each writes its words first and raises the count last, or, refused, changes no
// element at all.

inline bool Append(std::int32_t* stack, std::int32_t cmd, std::int32_t addr) noexcept {
  std::int32_t* out = FreeSpaceFor(stack, kEntryWords);
  if (out == nullptr) {
    return false;
  }
  PutEntry(out, Bits(cmd), Bits(addr));
  stack[0] += kEntryWords;
  return true;
}

inline bool AppendData(std::int32_t* stack, std::int32_t cmd, std::int32_t addr,
                       std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(stack, kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  PutDataEntry(out, Bits(cmd), Bits(addr), Bits(data));
  stack[0] += kDataEntryWords;
  return true;
}

// A run is appended whole or not at all, so a stack never silently addresses fewer modules than
// asked for. A count of 0 or less appends nothing.
inline bool MultiRead(std::int32_t* stack, std::int32_t am, std::int32_t base, std::int32_t addr,
                      std::int32_t count, std::int32_t increment) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(stack, std::int64_t{entries} * kEntryWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t cmd = Bits(am) | kReadBit;
  std::uint32_t address = Bits(base) + Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = PutEntry(out, cmd, address);
    address += Bits(increment);
  }
  stack[0] += entries * kEntryWords;
  return true;
}

inline bool MultiWrite(std::int32_t* stack, std::int32_t am, std::int32_t base, std::int32_t addr,
                       std::int32_t count, std::int32_t increment, std::int32_t data) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(stack, std::int64_t{entries} * kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  std::uint32_t address = Bits(base) + Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = PutDataEntry(out, Bits(am), address, Bits(data));
    address += Bits(increment);
  }
  stack[0] += entries * kDataEntryWords;
  return true;
}

// Both entries address base | addr; the ten words go in together or not at all.
inline bool ConditionalRead(std::int32_t* stack, std::int32_t am, std::int32_t base,
                            std::int32_t addr, std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(stack, kConditionalReadWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t address = Bits(base) | Bits(addr);
  const std::uint32_t first = Bits(am) | kReadBit | kConditionalBit;
  out = PutEntry(out, first, address);
  PutDataEntry(out, first | kConditionOperandBit, address, Bits(data));
  stack[0] += kConditionalReadWords;
  return true;
}

// Copies elements 0 to N into copy[0..N] and returns N; when they do not fit in `capacity`,
// copies the first `capacity` of them and returns -1. A null copy or a count that is not sound
// gives -1 with nothing written.
inline std::int32_t Get(const std::int32_t* stack, std::int32_t capacity,
                        std::int32_t* copy) noexcept {
  const std::int32_t count = stack[0];
  if (copy == nullptr || !CountIsSound(count)) {
    return -1;
  }
  const std::int32_t length = count + 1;
  const std::int32_t copied = capacity < length ? (capacity > 0 ? capacity : 0) : length;
  for (std::int32_t i = 0; i < copied; ++i) {
    copy[i] = stack[i];
  }
  return copied == length ? count : -1;
}

}  // namespace kolvex::rules

#endif  // KOLVEX_SRC_STACK_RULES_HPP
