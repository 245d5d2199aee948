// faces.h: the three ways a program builds a stack, so that a table of cases runs through each:
// the C functions on fStack, the KolvexStack functions on a buffer of one's own, and
// kolvex::CommandStack over such a buffer.
#ifndef KOLVEX_TESTS_FACES_H
#define KOLVEX_TESTS_FACES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "encoding_cases.h"
#include "kolvex/command_stack.hpp"
#include "kolvex/kolvex.h"

namespace kolvex::testing {

using Buffer = std::array<std::int32_t, KOLVEX_STACK_SIZE>;

// One call of an append operation, arguments in parameter order.
struct Call {
  encoding_operation operation;
  std::array<std::int32_t, 6> args;
};

inline Call CallOf(const encoding_case& c) {
  Call call{c.operation, {}};
  std::copy(std::begin(c.args), std::end(c.args), call.args.begin());
  return call;
}

struct Face {
  const char* name;
  // The buffer this face builds in: fStack, or one of the face's own.
  std::int32_t* (*buffer)();
  void (*init)();
  void (*clear)();
  // Makes the call; returns whether the face reports it carried out, or nothing where the face
  // reports nothing (the functions on fStack).
  std::optional<bool> (*apply)(const Call& call);
  // Copies the stack out as KolvexGet does.
  std::int32_t (*get)(std::int32_t capacity, std::int32_t* copy);
};

inline void PrintTo(const Face& face, std::ostream* os) { *os << face.name; }

namespace faces {

inline std::int32_t* OwnBuffer() {
  static Buffer buffer;
  return buffer.data();
}

inline std::int32_t* Global() { return fStack; }

// The call as a case of the table, for the C functions that apply one.
inline encoding_case CaseOf(const Call& call) {
  encoding_case c{"", call.operation, {}, 0, {}};
  std::copy(call.args.begin(), call.args.end(), c.args);
  return c;
}

inline std::optional<bool> ApplyToGlobal(const Call& call) {
  const encoding_case c = CaseOf(call);
  apply_encoding_case_to_fstack(&c);
  return std::nullopt;
}

inline std::optional<bool> ApplyToOwn(const Call& call) {
  const encoding_case c = CaseOf(call);
  return apply_encoding_case_to_stack(&c, OwnBuffer()) == 1;
}

inline CommandStack OwnCommandStack() { return CommandStack::OnBuffer(OwnBuffer()); }

inline std::optional<bool> ApplyToCommandStack(const Call& call) {
  const auto& a = call.args;
  CommandStack stack = OwnCommandStack();
  switch (call.operation) {
    case OP_APPEND:
      return stack.Append(a[0], a[1]);
    case OP_APPEND_DATA:
      return stack.AppendData(a[0], a[1], a[2]);
    case OP_MULTI_READ:
      return stack.MultiRead(a[0], a[1], a[2], a[3], a[4]);
    case OP_MULTI_WRITE:
      return stack.MultiWrite(a[0], a[1], a[2], a[3], a[4], a[5]);
    case OP_CONDITIONAL_READ:
      return stack.ConditionalRead(a[0], a[1], a[2], a[3]);
  }
  return std::nullopt;
}

}  // namespace faces

inline const std::array<Face, 3> kFaces = {{
    {"GlobalStack", faces::Global, KolvexInit, KolvexClear, faces::ApplyToGlobal, KolvexGet},
    {"StackFunctions", faces::OwnBuffer, [] { KolvexStackInit(faces::OwnBuffer()); },
     [] { KolvexStackClear(faces::OwnBuffer()); }, faces::ApplyToOwn,
     [](std::int32_t capacity, std::int32_t* copy) {
       return KolvexStackGet(faces::OwnBuffer(), capacity, copy);
     }},
    {"CommandStack", faces::OwnBuffer, [] { faces::OwnCommandStack().Init(); },
     [] { faces::OwnCommandStack().Clear(); }, faces::ApplyToCommandStack,
     [](std::int32_t capacity, std::int32_t* copy) {
       return faces::OwnCommandStack().Get(capacity, copy);
     }},
}};

// The buffer as it is now.
inline Buffer Snapshot(const Face& face) {
  Buffer copy;
  const std::int32_t* words = face.buffer();
  std::copy(words, words + KOLVEX_STACK_SIZE, copy.begin());
  return copy;
}

inline void Fill(const Face& face, const Buffer& words) {
  std::copy(words.begin(), words.end(), face.buffer());
}

// Test names: the face's (or entry point's), or that and the case's, rather than their bytes.
struct FaceName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

struct FaceAndCaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  }
};

}  // namespace kolvex::testing

#endif  // KOLVEX_TESTS_FACES_H
