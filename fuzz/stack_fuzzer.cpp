// stack_fuzzer.cpp: libFuzzer target that runs any sequence of stack calls and checks every rule.
//
// Input: a sequence of calls, each an operation byte followed by its int32_t arguments
// (4 bytes each, little-endian; missing bytes read as 0). Every call is made on fStack through
// the C functions, on a second buffer through kolvex::CommandStack and on a third through the
// KolvexStack functions, and all three are compared after each call with a plain model of what
// the call must do.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kolvex/command_stack.hpp"
#include "kolvex/kolvex.h"

namespace {

using Buffer = std::array<std::int32_t, KOLVEX_STACK_SIZE>;

[[noreturn]] void Breach(const char* rule, int operation) {
  std::fprintf(stderr, "rule broken after operation %d: %s\n", operation, rule);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return position_ >= size_; }
  std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
  std::int32_t Int() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      value |= static_cast<std::uint32_t>(Byte()) << shift;
    }
    return static_cast<std::int32_t>(value);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// The words of one 32-bit value, written the plainest way: low half, then high half.
void AddValue(std::vector<std::int32_t>& words, std::int32_t value) {
  const std::uint64_t bits = static_cast<std::uint32_t>(value);
  words.push_back(static_cast<std::int32_t>(bits % 65536));
  words.push_back(static_cast<std::int32_t>(bits / 65536));
}

std::int32_t Address(std::int32_t base, std::int32_t addr, std::int64_t i, std::int32_t step) {
  const std::int64_t sum = std::int64_t{base} + addr + i * step;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum)));
}

enum Operation {
  kInit,
  kClear,
  kAppend,
  kAppendData,
  kMultiRead,
  kMultiWrite,
  kConditionalRead,
  kGet,
  kPrint,
  kWriteCount,
  kOperationCount
};

// KolvexGet, or KolvexStackGet on `stack` when it is given.
void CheckGet(const Buffer& model, std::int32_t capacity, const std::int32_t* stack) {
  constexpr std::int32_t kUntouched = 0x5A5A5A5A;
  std::array<std::int32_t, KOLVEX_STACK_SIZE + 16> destination;
  destination.fill(kUntouched);
  const std::int32_t n = model[0];
  const bool sound = n >= 0 && n <= 999;
  const std::int32_t result = stack == nullptr
                                  ? KolvexGet(capacity, destination.data())
                                  : KolvexStackGet(stack, capacity, destination.data());
  const std::int64_t copied =
      sound ? std::min<std::int64_t>(std::max<std::int64_t>(capacity, 0), n + 1) : 0;
  if (result != (sound && std::int64_t{n} + 1 <= capacity ? n : -1)) {
    Breach("KolvexGet result", kGet);
  }
  for (std::size_t i = 0; i < destination.size(); ++i) {
    const std::int32_t expected = static_cast<std::int64_t>(i) < copied ? model[i] : kUntouched;
    if (destination[i] != expected) {
      Breach("KolvexGet wrote outside the copy or copied a wrong value", kGet);
    }
  }
}

// The listing written the plainest way, from the model.
std::string ExpectedListing(const Buffer& model) {
  const std::int32_t n = model[0];
  const bool sound = n >= 0 && n <= 999;
  std::string text;
  char line[64];
  for (std::int32_t i = 0; i <= (sound ? n : 0); ++i) {
    std::snprintf(line, sizeof line, "0x%04x\n", static_cast<unsigned>(model[i]));
    text += line;
  }
  if (sound) {
    std::snprintf(line, sizeof line, "size of stack %d __________________________________\n",
                  n + 1);
    text += line;
  }
  return text;
}

// KolvexStackListing into a text of `size` characters (any int32_t), inside a larger array
// whose other characters must stay as they were.
void CheckListing(const Buffer& model, const std::int32_t* stack, std::int32_t size) {
  static std::array<char, KOLVEX_LISTING_SIZE + 64> text;
  text.fill('#');
  const std::string expected = ExpectedListing(model);
  const std::int64_t room = std::clamp<std::int64_t>(size, 0, KOLVEX_LISTING_SIZE + 32);
  const auto length = KolvexStackListing(stack, text.data(), static_cast<std::int32_t>(room));
  if (length != std::ssize(expected) || length >= KOLVEX_LISTING_SIZE) {
    Breach("KolvexStackListing gave a wrong length", kPrint);
  }
  const std::int64_t kept = room > 0 ? std::min<std::int64_t>(room - 1, length) : 0;
  for (std::int64_t i = 0; i < std::ssize(text); ++i) {
    const char wanted = i < kept ? expected[i] : (room > 0 && i == kept ? '\0' : '#');
    if (text[i] != wanted) {
      Breach("KolvexStackListing wrote a wrong character or past its size", kPrint);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Listings are checked by the tests; here they would only flood the fuzzer's console.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  std::memset(fStack, 0, sizeof fStack);
  Buffer own{};
  kolvex::CommandStack stack(own);
  Buffer from_c{};  // the KolvexStack functions' buffer
  std::int32_t* const c_stack = from_c.data();
  Buffer model{};
  bool count_written_directly = false;

  while (!input.Empty()) {
    const int operation = input.Byte() % kOperationCount;
    const std::int32_t n = model[0];
    std::vector<std::int32_t> words;  // what the call must append when it fits
    bool appends = true;
    bool carried_out = false;
    std::int32_t c_result = -1;

    switch (operation) {
      case kInit:
      case kClear:
        appends = false;
        operation == kInit ? KolvexInit() : KolvexClear();
        operation == kInit ? stack.Init() : stack.Clear();
        operation == kInit ? KolvexStackInit(c_stack) : KolvexStackClear(c_stack);
        model[0] = 1;
        model[1] = 0;
        count_written_directly = false;
        break;
      case kAppend: {
        const std::int32_t cmd = input.Int(), addr = input.Int();
        AddValue(words, cmd);
        AddValue(words, addr);
        KolvexAppend(cmd, addr);
        carried_out = stack.Append(cmd, addr);
        c_result = KolvexStackAppend(c_stack, cmd, addr);
        break;
      }
      case kAppendData: {
        const std::int32_t cmd = input.Int(), addr = input.Int(), value = input.Int();
        AddValue(words, cmd);
        AddValue(words, addr);
        AddValue(words, value);
        KolvexAppendData(cmd, addr, value);
        carried_out = stack.AppendData(cmd, addr, value);
        c_result = KolvexStackAppendData(c_stack, cmd, addr, value);
        break;
      }
      case kMultiRead:
      case kMultiWrite: {
        const std::int32_t am = input.Int(), base = input.Int(), addr = input.Int();
        // Half the time a one-byte count, so that runs near the limit come up often.
        const std::int32_t count = input.Byte() % 2 ? input.Byte() : input.Int();
        const std::int32_t step = input.Int();
        const std::int32_t value = operation == kMultiWrite ? input.Int() : 0;
        // Entries past the buffer's size can never fit, so the model stops there.
        for (std::int64_t i = 0; i < count && i < KOLVEX_STACK_SIZE; ++i) {
          AddValue(words, operation == kMultiRead ? (am | 0x100) : am);
          AddValue(words, Address(base, addr, i, step));
          if (operation == kMultiWrite) {
            AddValue(words, value);
          }
        }
        if (operation == kMultiRead) {
          KolvexMultiRead(am, base, addr, count, step);
          carried_out = stack.MultiRead(am, base, addr, count, step);
          c_result = KolvexStackMultiRead(c_stack, am, base, addr, count, step);
        } else {
          KolvexMultiWrite(am, base, addr, count, step, value);
          carried_out = stack.MultiWrite(am, base, addr, count, step, value);
          c_result = KolvexStackMultiWrite(c_stack, am, base, addr, count, step, value);
        }
        break;
      }
      case kConditionalRead: {
        const std::int32_t am = input.Int(), base = input.Int(), addr = input.Int();
        const std::int32_t value = input.Int();
        AddValue(words, am | 0x20100);
        AddValue(words, base | addr);
        AddValue(words, am | 0xA0100);
        AddValue(words, base | addr);
        AddValue(words, value);
        KolvexConditionalRead(am, base, addr, value);
        carried_out = stack.ConditionalRead(am, base, addr, value);
        c_result = KolvexStackConditionalRead(c_stack, am, base, addr, value);
        break;
      }
      case kGet: {
        appends = false;
        // Any capacity: a copy never needs more than 1000 elements of the destination.
        const std::int32_t capacity = input.Byte() % 2 ? input.Int() : input.Byte() * 4;
        CheckGet(model, capacity, nullptr);
        CheckGet(model, capacity, c_stack);
        break;
      }
      case kPrint: {
        appends = false;
        KolvexPrint();
        stack.Print();
        KolvexStackPrint(c_stack);
        // Half the time a size near the listing's length, so that cut lines come up often.
        const std::int32_t size =
            input.Byte() % 2
                ? input.Int()
                : static_cast<std::int32_t>(ExpectedListing(model).size()) - input.Byte() % 16 + 8;
        CheckListing(model, c_stack, size);
        break;
      }
      case kWriteCount: {
        appends = false;
        std::int32_t count = input.Int();
        if (count >= 0 && count <= 999) {
          count += 1000;
        }
        fStack[0] = own[0] = from_c[0] = model[0] = count;
        count_written_directly = true;
        break;
      }
      default:
        break;
    }

    if (appends) {
      const bool fits = n >= 0 && n <= 999 && std::int64_t{n} + std::ssize(words) <= 999;
      if (carried_out != fits) {
        Breach("the C++ stack reported a wrong outcome", operation);
      }
      if (c_result != (fits ? 1 : 0)) {
        Breach("a KolvexStack function reported a wrong outcome", operation);
      }
      if (fits) {
        std::copy(words.begin(), words.end(), model.begin() + n + 1);
        model[0] = n + static_cast<std::int32_t>(words.size());
      }
    }
    if (!std::equal(model.begin(), model.end(), std::begin(fStack))) {
      Breach("fStack differs from the words the calls must leave", operation);
    }
    if (own != model) {
      Breach("the C++ stack differs from the C functions", operation);
    }
    if (from_c != model) {
      Breach("the KolvexStack functions' buffer differs from the C functions", operation);
    }
    const std::int32_t count = model[0];
    if (!count_written_directly) {
      if (count < 0 || count > 999) {
        Breach("element 0 left 0..999", operation);
      }
      for (std::int32_t i = 1; i <= count; ++i) {
        if (fStack[i] < 0 || fStack[i] > 0xFFFF) {
          Breach("an element of the stack is not a 16-bit word", operation);
        }
      }
    }
  }
  return 0;
}
