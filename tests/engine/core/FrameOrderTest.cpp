#include "CoreFixture.h"

#include <algorithm>

using namespace roll;

namespace {

// Logs the loop's phases and the routine passes next to the component hooks.
class PhaseProbe : public Component {
public:
  // Must be set before the first frame, as the routines use it unchecked. Starting them earlier
  // would do no harm, since each one suspends before its first write.
  std::vector<std::string>* journal = nullptr;
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      journal->push_back("routine.NextFrame");
    }
  }
  Routine EveryStep() {
    for (;;) {
      co_await NextFixedStep();
      journal->push_back("routine.FixedStep");
    }
  }
  Routine EveryEnd() {
    for (;;) {
      co_await EndOfFrame();
      journal->push_back("routine.EndOfFrame");
    }
  }
};

}  // namespace

TEST_F(CoreTest, FrameOrder_HooksAndPhasesRunInTheDocumentedOrder) {
  std::vector<int> systems;
  for (auto [phase, name] : {std::pair{PlayerLoop::Phase::Input, "input"},
                             {PlayerLoop::Phase::FixedTweens, "fixedTweens"},
                             {PlayerLoop::Phase::Physics, "physics"},
                             {PlayerLoop::Phase::Tweens, "tweens"},
                             {PlayerLoop::Phase::Animators, "animators"},
                             {PlayerLoop::Phase::Render, "render"}})
    systems.push_back(PlayerLoop::AddSystem(phase, [this, n = std::string(name)] { j.push_back(n); }));

  GameObject* go = GameObject::Create("A");
  AddRecorder(go, j, "A");
  auto* probe = go->AddComponent<PhaseProbe>();
  probe->journal = &j;
  probe->StartRoutine(probe->EveryFrame());
  probe->StartRoutine(probe->EveryStep());
  probe->StartRoutine(probe->EveryEnd());
  EXPECT_EQ(j, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  j.clear();

  // Frame 1 is 1/60 s: no physics step fits yet. Frame 2 reaches 0.0333 s: one step.
  loop.RunFrame();
  EXPECT_EQ(j, (std::vector<std::string>{"input", "A.Start", "A.Update", "routine.NextFrame", "tweens", "animators",
                                         "A.LateUpdate", "render", "routine.EndOfFrame"}));
  j.clear();
  loop.RunFrame();
  EXPECT_EQ(j, (std::vector<std::string>{"input", "A.FixedUpdate", "fixedTweens", "physics", "routine.FixedStep",
                                         "A.Update", "routine.NextFrame", "tweens", "animators", "A.LateUpdate",
                                         "render", "routine.EndOfFrame"}));
  for (int id : systems) PlayerLoop::RemoveSystem(id);
}

TEST_F(CoreTest, FrameOrder_FixedStepsCatchUpButNeverBeyondTheCap) {
  int steps = 0;
  GameObject* go = GameObject::Create("A");
  struct Counter : Component {
    int* n = nullptr;
    void FixedUpdate() override { ++*n; }
  };
  // Wired after AddComponent but before the first frame, because FixedUpdate dereferences the
  // pointer unchecked.
  go->AddComponent<Counter>()->n = &steps;
  clock.SetStep(0.1);  // five steps per frame
  loop.RunFrame();
  // 0.1 s holds five steps of 0.02 s.
  EXPECT_EQ(steps, 5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  clock.SetStep(2.0);  // capped at 1/3 s: 16 steps of 0.02 at most
  steps = 0;
  loop.RunFrame();
  // 0.3333 / 0.02 is 16.67, and only whole steps run. The cap shortens the scaled delta too, while
  // the unscaled one keeps the full 2 s.
  EXPECT_EQ(steps, 16);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST_F(CoreTest, FrameOrder_TimeScaleScalesDeltaButNotUnscaled) {
  Time::SetTimeScale(0.5f);
  loop.RunFrame();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
  Time::SetTimeScale(0);
  loop.RunFrames(10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  // Only the first frame moved the clock, by 0.5/60 = 0.0083 s; the ten at scale zero add nothing
  // to time but still count as frames, 1 + 10 = 11.
  EXPECT_NEAR(Time::time(), 0.5f / 60, 1e-6);
  EXPECT_EQ(Time::frameCount(), 11);
}

TEST_F(CoreTest, FrameOrder_ComponentsWithoutFrameHooksAreNotVisited) {
  struct Plain : Component {};
  struct Updating : Component {
    void Update() override {}
  };
  EXPECT_EQ(HookMaskOf<Plain>(), 0u);
  EXPECT_EQ(HookMaskOf<Updating>(), kHookUpdate);
  // Recorder also overrides Awake, OnEnable, OnDisable and OnDestroy, but those are not part of
  // the mask.
  EXPECT_EQ(HookMaskOf<Recorder>(), kHookStart | kHookFixedUpdate | kHookUpdate | kHookLateUpdate);
}
