#pragma once

// Times the engine's step and raw Bullet's one right after the other in every benchmark
// iteration, so both meet the same machine load. The iteration's time is the engine's; `Report`
// adds the raw step ("raw_us") and the ratio engine / raw.
#include <benchmark/benchmark.h>

#include <chrono>

class EngineAgainstRaw {
public:
  template <class EngineStep, class RawStep>
  void Step(benchmark::State& state, EngineStep&& engine, RawStep&& raw) {
    const auto t0 = Clock::now();
    engine();
    const auto t1 = Clock::now();
    raw();
    const auto t2 = Clock::now();
    const double e = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds_ += e;
    rawSeconds_ += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }

  void Report(benchmark::State& state) const {
    state.counters["raw_us"] = rawSeconds_ * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = rawSeconds_ > 0 ? engineSeconds_ / rawSeconds_ : 0;
  }

private:
  using Clock = std::chrono::steady_clock;
  double engineSeconds_ = 0, rawSeconds_ = 0;
};
