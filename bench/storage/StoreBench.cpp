// Durable writes to a file store against two baselines from the same run: a read of an
// existing key and a write to an in-memory store. Run with --store-dir=DIR to measure on the
// disk that will hold the data folder (default: the current folder).
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench/MedianReporter.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Set by main before the benchmarks run; the file-backed ones share a single `bench.db` inside it,
// so keys written by one are still there for the next.
fs::path gStoreDir;

// A null result has already been reported through SkipWithError, so callers simply return.
std::unique_ptr<roll::KeyValueStore> OpenFileStore(benchmark::State& state) {
  auto store = roll::KeyValueStore::Open(gStoreDir / "bench.db");
  if (!store) state.SkipWithError("cannot open the store");
  return store;
}

void DurableSetInt(benchmark::State& state) {
  auto store = OpenFileStore(state);
  if (!store) return;
  int value = 0;
  for (auto _ : state) {
    if (!store->SetInt("coins", ++value)) state.SkipWithError("SetInt failed");
  }
}

void DurableSetFloat(benchmark::State& state) {
  auto store = OpenFileStore(state);
  if (!store) return;
  float value = 0;
  for (auto _ : state) {
    // A quarter is exact in binary, so the sum keeps growing without rounding up to 2^22 and no
    // write repeats the stored value before then.
    value += 0.25f;
    if (!store->SetFloat("volume", value)) state.SkipWithError("SetFloat failed");
  }
}

void FileGetInt(benchmark::State& state) {
  auto store = OpenFileStore(state);
  // The key is written ahead of the timed loop, so this write is not part of the measured read.
  if (!store || !store->SetInt("level", 7)) return;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("level"));
}

void InMemorySetInt(benchmark::State& state) {
  auto store = roll::KeyValueStore::OpenInMemory();
  int value = 0;
  for (auto _ : state) {
    if (!store->SetInt("coins", ++value)) state.SkipWithError("SetInt failed");
  }
}

constexpr int kRepetitions = 7;

BENCHMARK(DurableSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(DurableSetFloat)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(FileGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(InMemorySetInt)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter) {
  auto find = [&](const std::string& name) { return reporter.Median(name); };
  const double get = find("FileGetInt"), memory = find("InMemorySetInt");
  std::printf("\nstore folder: %s\n", gStoreDir.parent_path().c_str());
  for (const char* name : {"DurableSetInt", "DurableSetFloat"}) {
    const double median = find(name);
    // A median of zero or less counts as no result, as when a filter left a benchmark out;
    // skipping it also avoids dividing by zero.
    if (median <= 0 || get <= 0 || memory <= 0) continue;
    // Medians are in microseconds, the unit set at registration: 250 prints as 0.250 ms and meets
    // the limit of 500; with an in-memory median of 5 it is 50x.
    std::printf("%s median %.3f ms (target 0.5 ms: %s) = %.0fx in-memory SetInt, %.0fx GetInt\n", name, median / 1000,
                median <= 500 ? "met" : "MISSED", median / memory, median / get);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the flags it recognises from argv, so it must run before the loop below,
  // which rejects whatever it does not know.
  benchmark::Initialize(&argc, argv);
  fs::path base = fs::current_path();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--store-dir=")) {
      // 12 is the length of `--store-dir=`.
      base = std::string(arg.substr(12));
    } else {
      std::fprintf(stderr, "unknown argument %s (use --store-dir=DIR)\n", argv[i]);
      return 2;
    }
  }
  // mkdtemp replaces the six X characters in place, hence a writable string; the base folder must
  // already exist.
  std::string pattern = (base / "storage-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror(pattern.c_str());
    return 1;
  }
  gStoreDir = pattern;

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);

  // The error_code overload keeps a failed clean-up from throwing after the results are printed.
  std::error_code ec;
  fs::remove_all(gStoreDir, ec);
  return 0;
}
