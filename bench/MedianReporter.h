#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// A console reporter that also keeps the aggregates of each benchmark (the median wall time
/// in the benchmark's unit, and the aggregates of its counters), so a program can print ratios
/// against its same-run baseline.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      times_[{name, run.aggregate_name}] = run.GetAdjustedRealTime();
      for (const auto& [counter, value] : run.counters)
        counters_[{name, run.aggregate_name + "/" + counter}] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  /// The median of a benchmark by function name; 0 when it did not run.
  double Median(const std::string& name) const { return Time(name, "median"); }

  /// An aggregate ("median", "min", "max", ...) of a benchmark's wall time; 0 when absent.
  double Time(const std::string& name, const std::string& aggregate) const {
    auto it = times_.find({name, aggregate});
    return it == times_.end() ? 0.0 : it->second;
  }

  /// An aggregate ("median", "min", "max", ...) of one of a benchmark's counters; 0 when absent.
  double Counter(const std::string& name, const std::string& aggregate, const std::string& counter) const {
    auto it = counters_.find({name, aggregate + "/" + counter});
    return it == counters_.end() ? 0.0 : it->second;
  }

  /// Adds "min" and "max" over the repetitions to a benchmark's aggregates, for the spread.
  static benchmark::internal::Benchmark* WithSpread(benchmark::internal::Benchmark* b) {
    return b
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
  }

private:
  std::map<std::pair<std::string, std::string>, double> times_;
  std::map<std::pair<std::string, std::string>, double> counters_;
};
