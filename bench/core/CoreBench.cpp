// Frame dispatch, routine resumption and event raising, each beside a plain-C++ baseline
// measured in the same run.
#include "engine/EngineState.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace roll;

namespace {

// Times the engine's per-frame and per-event overhead. Each benchmark builds its objects before
// the timed loop, so creation stays out of the measurement. The engine cases hold a World10k,
// which clears the global world and time, then either run whole frames or raise an event. Per-item
// times can be compared because the frame cases and the virtual-call baseline share one object
// count, while the two event cases use 100 receivers each.
constexpr int kCount = 10000;

class Ticker : public Component {
public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Idle : public Component {};

class Looper : public Component {
public:
  int resumes = 0;
  // Never finishes, so one started routine serves every timed frame. The increment follows the
  // await, so it counts resumptions and not the initial start.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
};

struct World10k {
  FixedStepClock clock;
  PlayerLoop loop{clock};
  World10k() { ResetEngineState(); }
  ~World10k() { ResetEngineState(); }
};

// A plain virtual call per object: what dispatch costs without any engine around it.
struct PlainBase {
  // Needed because the baseline deletes its objects through pointers to the base.
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_Baseline_VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainTicker>());
  for (auto _ : state)
    for (auto& p : items) p->Update();
  // The rate is items per second, and inverting it gives seconds per item: 1,000,000 updates in
  // 0.01 s become 1e-8, or 10 ns.
  state.counters["ns_per_item"] = benchmark::Counter(double(kCount) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_VirtualCalls);

void BM_Frame_EmptyWorld(benchmark::State& state) {
  World10k w;
  // The fixed cost of a frame, to be set against the populated cases.
  for (auto _ : state) w.loop.RunFrame();
}
BENCHMARK(BM_Frame_EmptyWorld);

void BM_Frame_10kUpdateComponents(benchmark::State& state) {
  World10k w;
  for (int i = 0; i < kCount; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  w.loop.RunFrame();  // Start
  for (auto _ : state) w.loop.RunFrame();
  state.counters["ns_per_component"] = benchmark::Counter(double(kCount) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame_10kUpdateComponents);

void BM_Frame_10kComponentsWithoutHooks(benchmark::State& state) {
  World10k w;
  // Idle overrides no hook, so this shows what a component's mere presence costs a frame.
  for (int i = 0; i < kCount; ++i) GameObject::Create("I")->AddComponent<Idle>();
  w.loop.RunFrame();
  for (auto _ : state) w.loop.RunFrame();
}
BENCHMARK(BM_Frame_10kComponentsWithoutHooks);

void BM_Routine_10kResumes(benchmark::State& state) {
  World10k w;
  for (int i = 0; i < kCount; ++i) {
    auto* l = GameObject::Create("L")->AddComponent<Looper>();
    l->StartRoutine(l->Loop());
  }
  for (auto _ : state) w.loop.RunFrame();
  state.counters["ns_per_resume"] = benchmark::Counter(double(kCount) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Routine_10kResumes);

class Handler : public Component {
public:
  int calls = 0;
  void OnScore(int n) { calls += n; }
};

void BM_Event_Raise100Handlers(benchmark::State& state) {
  World10k w;
  Event<int> e;
  // The event is declared after the world, so it is destroyed before the world's reset.
  for (int i = 0; i < 100; ++i) e.Subscribe(GameObject::Create("H")->AddComponent<Handler>(), &Handler::OnScore);
  for (auto _ : state) e.Raise(1);
}
BENCHMARK(BM_Event_Raise100Handlers);

void BM_Baseline_100StdFunctions(benchmark::State& state) {
  std::vector<std::function<void(int)>> fns;
  int calls = 0;
  for (int i = 0; i < 100; ++i) fns.push_back([&calls](int n) { calls += n; });
  for (auto _ : state)
    for (auto& f : fns) f(1);
  // Keeps the sum observable, so the compiler cannot discard the calls that produce it.
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Baseline_100StdFunctions);

}  // namespace

BENCHMARK_MAIN();
