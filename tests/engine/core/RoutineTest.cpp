/*
 * Checks when routines resume, what they wait on, and what ends them. Runner's routines log the
 * frame count at which they go on, so each test starts one, steps the loop and compares the
 * numbers. Holder and Tracker instead count live coroutine frames, to show that stopping a routine
 * also frees the routines nested in it.
 */
#include "CoreFixture.h"

#include <memory>

using namespace roll;

namespace {

class Runner : public Component {
public:
  std::vector<std::string> log;

  Routine Steps() {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second@" + std::to_string(Time::frameCount()));
    // The child starts at once in the same frame, and this routine goes on in the frame where the
    // child finishes.
    co_await Child();
    log.push_back("after child@" + std::to_string(Time::frameCount()));
  }
  Routine Child() {
    log.push_back("child");
    co_await NextFrame();
    log.push_back("child done@" + std::to_string(Time::frameCount()));
  }
  Routine WaitSeconds(float s) {
    co_await Seconds(s);
    log.push_back("seconds@" + std::to_string(Time::frameCount()));
  }
  Routine WaitRealtime(float s) {
    co_await SecondsRealtime(s);
    log.push_back("realtime@" + std::to_string(Time::frameCount()));
  }
  // The flag is read through the pointer on later frames, so it must outlive the routine.
  Routine WaitUntil(const bool* flag) {
    co_await Until([flag] { return *flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  Routine StopSelf() {
    log.push_back("before");
    // Called from inside the routine that it stops, so the line after the co_await must not be
    // reached.
    StopAllRoutines();
    co_await NextFrame();
    log.push_back("never");
  }
};

// Counts live coroutine frames: a local in every routine below.
struct Tracker {
  // Goes up when a routine's body begins and down when its frame is finished or destroyed, so zero
  // means that nothing leaked.
  static inline int alive = 0;
  Tracker() { ++alive; }
  ~Tracker() { --alive; }
};

class Holder : public Component {
public:
  Routine Outer() {
    Tracker t;
    co_await Inner();
  }
  Routine Inner() {
    Tracker t;
    // 100 s is 6000 frames, so within the test this ends only by being stopped.
    co_await Seconds(100);
  }
};

}  // namespace

TEST_F(CoreTest, Routine_FirstStepRunsInsideStartRoutineAndNestedRoutinesResumeTheParent) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartRoutine(r->Steps());
  EXPECT_EQ(r->log, (std::vector<std::string>{"first"}));
  loop.RunFrames(3);
  // Frame 1 resumes Steps and runs Child up to its wait; frame 2 ends Child and, still in that
  // frame, its parent.
  EXPECT_EQ(r->log, (std::vector<std::string>{"first", "second@1", "child", "child done@2", "after child@2"}));
  EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(CoreTest, Routine_SecondsCountScaledTimeFromTheEndOfTheFrame) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartRoutine(r->WaitSeconds(0.5f));  // 30 frames of 1/60 s
  loop.RunFrames(40);
  EXPECT_EQ(r->log, (std::vector<std::string>{"seconds@30"}));
}

TEST_F(CoreTest, Routine_SecondsHoldWhileTimeScaleIsZeroButRealtimeGoesOn) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  Time::SetTimeScale(0);
  // Even a wait of zero seconds does not end while scaled time stands still.
  r->StartRoutine(r->WaitSeconds(0));
  r->StartRoutine(r->WaitRealtime(0.1f));
  loop.RunFrames(20);
  // 0.1 s of real time is 6 frames of 1/60 s.
  EXPECT_EQ(r->log, (std::vector<std::string>{"realtime@6"}));
  Time::SetTimeScale(1);
  loop.RunFrame();
  // Twenty frames were held, so the first one with time moving again is 21.
  EXPECT_EQ(r->log.back(), "seconds@21");
}

TEST_F(CoreTest, Routine_UntilIsTestedOncePerFrameFromTheNextFrame) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  bool flag = true;
  r->StartRoutine(r->WaitUntil(&flag));
  // The condition is already true, but it is not tested when the routine starts.
  EXPECT_TRUE(r->log.empty());
  loop.RunFrame();
  EXPECT_EQ(r->log, (std::vector<std::string>{"until@1"}));
}

TEST_F(CoreTest, Routine_DeactivationEndsRoutinesForGoodButDisablingDoesNot) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Runner>();
  r->StartRoutine(r->Forever());
  r->SetEnabled(false);
  loop.RunFrames(2);
  // One tick per frame: the disabled component's routine still runs.
  EXPECT_EQ(r->log.size(), 2u);
  go->SetActive(false);
  go->SetActive(true);
  loop.RunFrames(2);
  // Activating the object again does not bring the routine back, so no tick is added.
  EXPECT_EQ(r->log.size(), 2u);
  EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(CoreTest, Routine_StopRoutineStopsOnlyThatOne) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  RoutineHandle a = r->StartRoutine(r->Forever());
  r->StartRoutine(r->Forever());
  loop.RunFrame();
  r->StopRoutine(a);
  r->StopRoutine(a);  // again: harmless
  loop.RunFrame();
  // Two ticks in the first frame and one in the second, from the routine that was not stopped.
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(CoreTest, Routine_ARoutineMayStopItselfAndNeverResumes) {
  auto* r = GameObject::Create("A")->AddComponent<Runner>();
  r->StartRoutine(r->StopSelf());
  loop.RunFrames(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(CoreTest, Routine_StoppedOrDestroyedRoutinesFreeEveryFrame) {
  // Three ways to end a routine: 0 stops it, 1 deactivates its object, 2 destroys the object.
  for (int how = 0; how < 3; ++how) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    auto* h = go->AddComponent<Holder>();
    h->StartRoutine(h->Outer());
    // Outer and Inner each hold one Tracker, as StartRoutine already ran through to the inner
    // wait.
    EXPECT_EQ(Tracker::alive, 2);
    loop.RunFrame();
    if (how == 0) h->StopAllRoutines();
    if (how == 1) go->SetActive(false);
    if (how == 2) Object::Destroy(go);
    // Destroy is deferred, so case 2 needs this frame before its routines are gone.
    loop.RunFrame();
    EXPECT_EQ(Tracker::alive, 0) << "case " << how;
    // Cases 0 and 1 leave the object alive; in case 2 the handle is already empty.
    if (ref) Object::Destroy(ref.get());
    loop.RunFrame();
  }
}

TEST_F(CoreTest, Routine_InactiveObjectsCannotStartRoutines) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Runner>();
  go->SetActive(false);
  // The handle is false and nothing is logged, so the body did not run even to its first wait.
  EXPECT_FALSE(r->StartRoutine(r->Steps()));
  EXPECT_TRUE(r->log.empty());
}
