// stack_benchmark.cpp: cost of building and listing a full stack, as a ratio to a plain floor.
//
//   kolvex_bench                 runs the benchmarks and prints each ratio to its floor
//   kolvex_bench --workloads N   runs each workload N times and nothing else, for
//                                bench/count_instructions.sh under callgrind
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "kolvex/command_stack.hpp"
#include "kolvex/kolvex.h"
#include "stdout_capture.h"
#include "workloads.h"

namespace {

using namespace kolvex::bench;

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// While it lives, standard output goes to the null device (the benchmark's own report is
// written after the measured loop, once it is back).
class StdoutToNull {
 public:
  // Members are initialised in declaration order: the null device is opened first, then Flushed
  // empties std::cout on its way to handing redirect_ the stream.
  StdoutToNull() : null_device_(std::fopen(kNullDevice, "w")), redirect_(Flushed(null_device_)) {}
  StdoutToNull(const StdoutToNull&) = delete;
  StdoutToNull& operator=(const StdoutToNull&) = delete;
  ~StdoutToNull() { std::fclose(null_device_); }

 private:
  // The benchmark's report goes through std::cout: it must be out before the redirect.
  static std::FILE* Flushed(std::FILE* target) {
    std::cout.flush();
    return target;
  }

  // Must stay declared before redirect_, which is constructed from it.
  std::FILE* null_device_;
  kolvex::testing::StdoutRedirect redirect_;
};

// The listing of the full stack, built by hand from fStack.
std::string ExpectedListing() {
  // Rebuilds fStack, so whatever the caller had there is replaced and the full stack is left
  // behind.
  BuildWithAppendData();
  std::string text;
  char line[64];
  // The bound is inclusive because element 0 holds the index of the last element, not a count. The
  // full stack has 1 + 996 = 997 there, which gives 998 lines and a size line saying 998.
  for (int i = 0; i <= fStack[0]; ++i) {
    std::snprintf(line, sizeof line, "0x%04x\n", static_cast<unsigned>(fStack[i]));
    text += line;
  }
  std::snprintf(line, sizeof line, "size of stack %d __________________________________\n",
                fStack[0] + 1);
  return text + line;
}

void SetWordsProcessed(benchmark::State& state) {
  // Each iteration builds 996 words, so the report's item rate is words per second. The cast
  // widens the product to 64 bits before it can overflow an int.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kStackWords);
}

void BM_AppendData(benchmark::State& state) {
  for (auto _ : state) {
    BuildWithAppendData();
    // Makes the compiler assume the array is read here, so the stores of an iteration can't be
    // dropped as dead. The other build benchmarks do the same with their local buffers.
    benchmark::DoNotOptimize(fStack);
  }
  SetWordsProcessed(state);
}

void BM_MultiWrite(benchmark::State& state) {
  for (auto _ : state) {
    BuildWithMultiWrite();
    benchmark::DoNotOptimize(fStack);
  }
  SetWordsProcessed(state);
}

void BM_CommandStack(benchmark::State& state) {
  std::array<std::int32_t, kolvex::kStackSize> buffer{};
  // Buffer and stack are set up once, outside the timed loop. Every iteration can reuse them
  // because the workload starts with Init, which sets the count back to 1.
  kolvex::CommandStack stack(buffer);
  for (auto _ : state) {
    BuildWithCommandStack(stack);
    benchmark::DoNotOptimize(buffer);
  }
  SetWordsProcessed(state);
}

void BM_StackAppendData(benchmark::State& state) {
  std::array<std::int32_t, kolvex::kStackSize> buffer{};
  for (auto _ : state) {
    BuildWithStackAppendData(buffer.data());
    benchmark::DoNotOptimize(buffer);
  }
  SetWordsProcessed(state);
}

void BM_StackMultiWrite(benchmark::State& state) {
  std::array<std::int32_t, kolvex::kStackSize> buffer{};
  for (auto _ : state) {
    BuildWithStackMultiWrite(buffer.data());
    benchmark::DoNotOptimize(buffer);
  }
  SetWordsProcessed(state);
}

void BM_Floor(benchmark::State& state) {
  std::array<std::int32_t, kolvex::kStackSize> buffer{};
  for (auto _ : state) {
    BuildFloor(buffer.data());
    benchmark::DoNotOptimize(buffer);
  }
  SetWordsProcessed(state);
}

void BM_Print(benchmark::State& state) {
  // KolvexPrint lists whatever fStack holds, so the full stack has to be there before the loop;
  // building it here keeps that cost out of the timing.
  BuildWithAppendData();
  StdoutToNull to_null;
  for (auto _ : state) {
    ListWithKolvexPrint();
  }
}

void BM_PrintFloor(benchmark::State& state) {
  // The text is made before the loop, leaving a single fwrite per iteration as the floor.
  const std::string text = ExpectedListing();
  StdoutToNull to_null;
  for (auto _ : state) {
    ListWithOneWrite(text);
  }
}

// The registered name is the function's name, and PrintRatios looks times up by these exact
// strings; rename a function and its ratio silently disappears unless the table there changes too.
BENCHMARK(BM_Floor);
BENCHMARK(BM_AppendData);
BENCHMARK(BM_MultiWrite);
BENCHMARK(BM_CommandStack);
BENCHMARK(BM_StackAppendData);
BENCHMARK(BM_StackMultiWrite);
BENCHMARK(BM_PrintFloor);
BENCHMARK(BM_Print);

// Keeps each benchmark's time per iteration, to report it against its floor at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A later run with the same name replaces the earlier time.
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // The base class still has to be called, as it prints the usual results table.
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    // Each pair is a benchmark and the one it is divided by. The last pair sets the C++ type
    // directly against the C function it forwards to, which is the ratio the 1.15 goal refers to.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"BM_AppendData", "BM_Floor"},
        {"BM_MultiWrite", "BM_Floor"},
        {"BM_CommandStack", "BM_Floor"},
        {"BM_StackAppendData", "BM_Floor"},
        {"BM_StackMultiWrite", "BM_Floor"},
        {"BM_Print", "BM_PrintFloor"},
        {"BM_CommandStack", "BM_StackAppendData"}};
    std::printf(
        "\nratios (wall clock, noisy on a shared machine); the C++ face's goal is at most "
        "1.15 x the C buffer face's:\n");
    for (const auto& [name, floor] : pairs) {
      // A benchmark filter on the command line can leave either side unmeasured. Such a pair is
      // skipped, since at() would throw for a missing name. Times of 300 and 200 print as 1.50 x.
      if (times_.count(name) != 0 && times_.count(floor) != 0) {
        std::printf("  %-19s %6.2f x %s\n", name.c_str(), times_.at(name) / times_.at(floor),
                    floor.c_str());
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

// The same words from every build path, or the comparison would mean nothing.
bool WorkloadsAgree() {
  // All 1000 elements are compared, including the two past the full stack's last index, 997. The
  // zeroed buffers and the initially zero fStack make those two match.
  std::array<std::int32_t, kolvex::kStackSize> floor{};
  std::array<std::int32_t, kolvex::kStackSize> own{};
  kolvex::CommandStack stack(own);
  std::array<std::int32_t, kolvex::kStackSize> by_append_data{};
  std::array<std::int32_t, kolvex::kStackSize> by_multi_write{};
  BuildFloor(floor.data());
  BuildWithCommandStack(stack);
  BuildWithStackAppendData(by_append_data.data());
  BuildWithStackMultiWrite(by_multi_write.data());
  BuildWithMultiWrite();
  // Both global build paths write fStack, so this result must be saved before BuildWithAppendData
  // overwrites it.
  const bool multi_write = std::memcmp(fStack, floor.data(), sizeof fStack) == 0;
  BuildWithAppendData();
  return multi_write && own == floor && by_append_data == floor && by_multi_write == floor &&
         std::memcmp(fStack, floor.data(), sizeof fStack) == 0;
}

void RunWorkloads(int times) {
  std::array<std::int32_t, kolvex::kStackSize> buffer{};
  kolvex::CommandStack stack(buffer);
  const std::string text = ExpectedListing();
  StdoutToNull to_null;
  for (int i = 0; i < times; ++i) {
    // The local buffer serves four build paths in turn; each one resets the count itself, so the
    // order among them doesn't matter. The listing does need fStack filled by one of the global
    // paths first.
    BuildFloor(buffer.data());
    BuildWithAppendData();
    BuildWithMultiWrite();
    BuildWithCommandStack(stack);
    BuildWithStackAppendData(buffer.data());
    BuildWithStackMultiWrite(buffer.data());
    ListWithKolvexPrint();
    ListWithOneWrite(text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!WorkloadsAgree()) {
    std::fprintf(stderr, "the build paths do not make the same words\n");
    return 1;
  }
  // Handled before the benchmark library sees the arguments, so its own flag parsing never meets
  // --workloads.
  if (argc == 3 && std::strcmp(argv[1], "--workloads") == 0) {
    RunWorkloads(std::atoi(argv[2]));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The times are collected by ReportRuns while the benchmarks run, so the ratios can only be
  // printed afterwards.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
