// 10,000 running tweens of floats and of Vector3s, one frame of the player loop per iteration,
// against a plain loop in the same run that computes and writes the same eased values.
#include "engine/EngineState.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include "bench/MedianReporter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyo loops of different lengths, so the tweens never line up or finish.
float DurationOf(int i) { return 0.5f + 0.0002f * static_cast<float>(i); }

void CleanEngine() { roll::ResetEngineState(); }

void SetPerTween(benchmark::State& state) {
  // Yields seconds per tween: the rate is tweens per iteration times iterations over elapsed time,
  // and kInvert turns it over. An iteration of 400 µs over 10,000 tweens gives 40 ns.
  state.counters["per_tween"] =
      benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FloatTweens(benchmark::State& state) {
  CleanEngine();
  // Sized once and not resized afterwards, because the tweens' getters and setters hold raw
  // pointers to its elements.
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    roll::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, DurationOf(i))
        .SetLoops(-1, roll::LoopType::Yoyo);
  }
  roll::FixedStepClock clock;
  roll::PlayerLoop loop(clock);
  for (auto _ : state) {
    loop.RunFrame();
    // Exposing the buffer and then clobbering memory makes the compiler treat the written values
    // as read, so the writes cannot be dropped. The plain loop does the same, to stay comparable.
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  SetPerTween(state);
  // The tweens loop without end and point into `values`, so they have to be cleared before that
  // vector goes out of scope.
  CleanEngine();
}

void Vector3Tweens(benchmark::State& state) {
  CleanEngine();
  std::vector<roll::Vector3> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    roll::Vector3* v = &values[static_cast<std::size_t>(i)];
    roll::Tween::To([v] { return *v; }, [v](roll::Vector3 x) { *v = x; }, roll::Vector3(1, 2, 3), DurationOf(i))
        .SetLoops(-1, roll::LoopType::Yoyo);
  }
  roll::FixedStepClock clock;
  roll::PlayerLoop loop(clock);
  for (auto _ : state) {
    loop.RunFrame();
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  SetPerTween(state);
  CleanEngine();
}

// The same values with no engine around them: a clock per entry, the yoyo fold, out-quad, the write.
template <class T>
void PlainLoop(benchmark::State& state, T end) {
  std::vector<T> values(kTweens);
  std::vector<double> clocks(kTweens, 0.0);
  std::vector<float> durations(kTweens);
  for (int i = 0; i < kTweens; ++i) durations[static_cast<std::size_t>(i)] = DurationOf(i);
  const T start{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double d = durations[i];
      // Advances this entry's clock and takes the new time in one step; the clocks are doubles, so
      // long runs lose little precision.
      const double t = clocks[i] += kFrame;
      // Whole loops completed so far. With d = 0.5 and t = 0.6 this is 1, the remainder 0.1 gives
      // p = 0.2, and as the loop is odd it runs backwards: p = 0.8.
      const double loops = std::floor(t / d);
      double p = (t - loops * d) / d;
      if (static_cast<long long>(loops) & 1) p = 1 - p;
      // Out-quad easing, 0 at p = 0 and 1 at p = 1. For p = 0.8 it gives 0.96, so a float going
      // from 0 to 10 is written as 9.6.
      const float e = static_cast<float>(-p * (p - 2));
      values[i] = start + (end - start) * e;
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  SetPerTween(state);
}

void FloatBaseline(benchmark::State& state) { PlainLoop(state, 10.0f); }
void Vector3Baseline(benchmark::State& state) { PlainLoop(state, roll::Vector3(1, 2, 3)); }

constexpr int kRepetitions = 5;

BENCHMARK(FloatTweens)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(FloatBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(Vector3Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(Vector3Baseline)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter) {
  auto find = [&](const std::string& name) { return reporter.Median(name); };
  std::printf("\n%d running tweens, one frame per iteration (medians)\n", kTweens);
  for (const char* kind : {"Float", "Vector3"}) {
    // The names are put together from the kind and a suffix, so they must match the functions
    // registered above.
    const double tweens = find(std::string(kind) + "Tweens"), plain = find(std::string(kind) + "Baseline");
    if (tweens <= 0 || plain <= 0) continue;
    // From microseconds per frame to nanoseconds per tween: 400 µs * 1000 / 10,000 = 40 ns, within
    // the target of 50.
    const double ns = tweens * 1000.0 / kTweens, plainNs = plain * 1000.0 / kTweens;
    std::printf("%-7s %.1f ns per tween per frame (target 50 ns: %s); plain loop %.1f ns; ratio %.1fx\n", kind, ns,
                ns <= 50 ? "met" : "MISSED", plainNs, ns / plainNs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows; anything left over is reported and ends the run
  // before measuring.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  return 0;
}
