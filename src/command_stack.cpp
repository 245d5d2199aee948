// command_stack.cpp: the rules of a command stack: room, word layout and the VME encoders.
#include "kolvex/command_stack.hpp"

#include <cstdio>

namespace kolvex {
namespace {

// All word arithmetic is unsigned 32-bit, so negative arguments and wrapping addresses are
// well defined and every stored word is in 0..0xFFFF.
constexpr std::uint32_t kWordMask = 0xFFFF;
constexpr int kWordBits = 16;

std::uint32_t Bits(std::int32_t value) noexcept { return static_cast<std::uint32_t>(value); }

// Stores a 32-bit value as two words, bits 0-15 first; returns the element after them.
std::int32_t* PutValue(std::int32_t* out, std::uint32_t value) noexcept {
  out[0] = static_cast<std::int32_t>(value & kWordMask);
  out[1] = static_cast<std::int32_t>((value >> kWordBits) & kWordMask);
  return out + 2;
}

std::int32_t* PutEntry(std::int32_t* out, std::uint32_t cmd, std::uint32_t addr) noexcept {
  return PutValue(PutValue(out, cmd), addr);
}

std::int32_t* PutDataEntry(std::int32_t* out, std::uint32_t cmd, std::uint32_t addr,
                           std::uint32_t data) noexcept {
  return PutValue(PutEntry(out, cmd, addr), data);
}

bool CountIsSound(std::int32_t count) noexcept { return count >= 0 && count <= kLastIndex; }

}  // namespace

std::int32_t* CommandStack::FreeSpaceFor(std::int64_t words) const noexcept {
  const std::int32_t count = words_[0];
  if (!CountIsSound(count) || words > kLastIndex - count) {
    return nullptr;
  }
  return words_ + count + 1;
}

void CommandStack::Init() noexcept {
  words_[0] = 1;
  words_[1] = 0;
}

void CommandStack::Clear() noexcept { Init(); }

bool CommandStack::Append(std::int32_t cmd, std::int32_t addr) noexcept {
  std::int32_t* out = FreeSpaceFor(kEntryWords);
  if (out == nullptr) {
    return false;
  }
  PutEntry(out, Bits(cmd), Bits(addr));
  words_[0] += kEntryWords;
  return true;
}

bool CommandStack::AppendData(std::int32_t cmd, std::int32_t addr, std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  PutDataEntry(out, Bits(cmd), Bits(addr), Bits(data));
  words_[0] += kDataEntryWords;
  return true;
}

bool CommandStack::MultiRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                             std::int32_t count, std::int32_t increment) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(std::int64_t{entries} * kEntryWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t cmd = Bits(am) | kReadBit;
  std::uint32_t address = Bits(base) + Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = PutEntry(out, cmd, address);
    address += Bits(increment);
  }
  words_[0] += entries * kEntryWords;
  return true;
}

bool CommandStack::MultiWrite(std::int32_t am, std::int32_t base, std::int32_t addr,
                              std::int32_t count, std::int32_t increment,
                              std::int32_t data) noexcept {
  const std::int32_t entries = count > 0 ? count : 0;
  std::int32_t* out = FreeSpaceFor(std::int64_t{entries} * kDataEntryWords);
  if (out == nullptr) {
    return false;
  }
  std::uint32_t address = Bits(base) + Bits(addr);
  for (std::int32_t i = 0; i < entries; ++i) {
    out = PutDataEntry(out, Bits(am), address, Bits(data));
    address += Bits(increment);
  }
  words_[0] += entries * kDataEntryWords;
  return true;
}

bool CommandStack::ConditionalRead(std::int32_t am, std::int32_t base, std::int32_t addr,
                                   std::int32_t data) noexcept {
  std::int32_t* out = FreeSpaceFor(kConditionalReadWords);
  if (out == nullptr) {
    return false;
  }
  const std::uint32_t address = Bits(base) | Bits(addr);
  const std::uint32_t first = Bits(am) | kReadBit | kConditionalBit;
  out = PutEntry(out, first, address);
  PutDataEntry(out, first | kConditionOperandBit, address, Bits(data));
  words_[0] += kConditionalReadWords;
  return true;
}

std::int32_t CommandStack::Get(std::int32_t capacity, std::int32_t* stack) const noexcept {
  const std::int32_t count = words_[0];
  if (stack == nullptr || !CountIsSound(count)) {
    return -1;
  }
  const std::int32_t length = count + 1;
  const std::int32_t copied = capacity < length ? (capacity > 0 ? capacity : 0) : length;
  for (std::int32_t i = 0; i < copied; ++i) {
    stack[i] = words_[i];
  }
  return copied == length ? count : -1;
}

void CommandStack::Print() const {
  const std::int32_t count = words_[0];
  // A corrupt count is shown, but nothing past element 0 is read.
  const std::int32_t last = CountIsSound(count) ? count : 0;
  for (std::int32_t i = 0; i <= last; ++i) {
    std::printf("0x%04x\n", static_cast<unsigned int>(Bits(words_[i])));
  }
  if (CountIsSound(count)) {
    std::printf("size of stack %d __________________________________\n",
                static_cast<int>(count + 1));
  }
}

}  // namespace kolvex
