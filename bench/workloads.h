// workloads.h: the work the benchmarks measure, each beside the floor it is compared with.
#ifndef KOLVEX_BENCH_WORKLOADS_H
#define KOLVEX_BENCH_WORKLOADS_H

#include <cstdint>
#include <string>

#include "kolvex/command_stack.hpp"

namespace kolvex::bench {

// Every build workload makes the same full stack: 166 writes, 996 words after element 0.
inline constexpr int kWrites = 166;
inline constexpr int kStackWords = kWrites * kDataEntryWords;

void BuildWithAppendData();  // fStack, one KolvexAppendData per write
void BuildWithMultiWrite();  // fStack, one KolvexMultiWrite for all
// The two faces on a buffer of one's own. The full stack is known to fit, so neither looks at the
// results. The C++ type's AppendData is one call of KolvexStackAppendData: the two should cost
// the same.
void BuildWithCommandStack(CommandStack& stack);     // the C++ type, one AppendData per write
void BuildWithStackAppendData(std::int32_t* stack);  // one KolvexStackAppendData per write
void BuildWithStackMultiWrite(std::int32_t* stack);  // one KolvexStackMultiWrite for all
// The floor: the same words masked and stored into a plain array by a tight loop.
void BuildFloor(std::int32_t* buffer);

void ListWithKolvexPrint();                      // KolvexPrint of the stack in fStack
void ListWithOneWrite(const std::string& text);  // the same bytes in one fwrite to stdout

}  // namespace kolvex::bench

#endif  // KOLVEX_BENCH_WORKLOADS_H
