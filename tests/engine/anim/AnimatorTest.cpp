#include "AnimatorFixture.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace roll;

ROLL_COMPONENT(EventLog, roll::Component)
ROLL_COMPONENT(Fader, roll::Component)

TEST_F(AnimatorTest, EnablingStartsFromTheDefaultState) {
  ctl.states = {MakeState("First", 1), MakeState("Entry", 1), MakeState("Run", 1)};
  ctl.defaultState = "Entry";
  ctl.triggers = {"Go"};
  ctl.transitions = {MakeTransition("any", "Run", "Go")};
  Animator* a = Spawn();
  EXPECT_EQ(a->GetCurrentStateName(), "Entry");
  EXPECT_EQ(a->GetNormalizedTime(), 0.0f);

  a->SetTrigger("Go");
  loop.RunFrames(30);
  ASSERT_TRUE(a->IsInState("Run"));
  EXPECT_NEAR(a->GetNormalizedTime(), 0.5f, 1e-4f);

  a->SetEnabled(false);
  loop.RunFrames(5);
  EXPECT_TRUE(a->IsInState("Run"));  // a disabled animator keeps its place...
  a->SetEnabled(true);
  EXPECT_TRUE(a->IsInState("Entry"));  // ...and starts over when enabled
  EXPECT_EQ(a->GetNormalizedTime(), 0.0f);

  a->SetTrigger("Go");
  loop.RunFrames(10);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->IsInState("Entry"));
  EXPECT_EQ(a->GetNormalizedTime(), 0.0f);

  ctl.defaultState.clear();  // no default named: the first state
  ASSERT_TRUE(Spawn("Other")->IsInState("First"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionAndWaitsUntilOneTakesIt) {
  ctl.states = {MakeState("Idle", 1, true), MakeState("Jump", 0.5f)};
  ctl.triggers = {"Jump"};
  ctl.transitions = {MakeTransition("Idle", "Jump", "Jump"), MakeTransition("Jump", "Idle", "", true, 1)};
  Animator* a = Spawn();

  a->SetTrigger("Jump");
  loop.RunFrame();
  EXPECT_TRUE(a->IsInState("Jump"));
  EXPECT_FALSE(a->IsTriggerSet("Jump"));
  loop.RunFrames(40);  // 0.5 s of jump, then idle again
  EXPECT_TRUE(a->IsInState("Idle"));
  loop.RunFrames(60);
  EXPECT_TRUE(a->IsInState("Idle"));  // one trigger, one jump

  // Set while no transition needs it (the jump has no "Jump" transition): it stays set and
  // is taken as soon as the state that has one comes back.
  a->SetTrigger("Jump");
  loop.RunFrame();
  ASSERT_TRUE(a->IsInState("Jump"));
  a->SetTrigger("Jump");
  loop.RunFrames(20);
  EXPECT_TRUE(a->IsInState("Jump"));
  EXPECT_TRUE(a->IsTriggerSet("Jump"));
  loop.RunFrames(15);  // the jump ends after 30 frames; back to idle, and straight into a jump
  EXPECT_TRUE(a->IsInState("Jump"));
  EXPECT_FALSE(a->IsTriggerSet("Jump"));

  loop.RunFrames(40);
  ASSERT_TRUE(a->IsInState("Idle"));
  a->SetTrigger("Jump");
  a->ResetTrigger("Jump");
  loop.RunFrame();
  EXPECT_TRUE(a->IsInState("Idle"));

  log::Capture capture;
  a->SetTrigger("Fly");
  EXPECT_FALSE(a->IsTriggerSet("Fly"));
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "anim", "no trigger 'Fly'"));
}

TEST_F(AnimatorTest, ExitTimeMovesOnAndCarriesTheOvershootIntoTheNextState) {
  clock.SetStep(0.1);
  ctl.states = {MakeState("Enter", 0.25f), MakeState("Next", 1)};
  ctl.transitions = {MakeTransition("Enter", "Next", "", true, 1)};
  Animator* a = Spawn();
  loop.RunFrames(2);
  EXPECT_TRUE(a->IsInState("Enter"));
  EXPECT_NEAR(a->GetNormalizedTime(), 0.8f, 1e-5f);
  loop.RunFrame();  // 0.3 s: the exit at 0.25 s, then 0.05 s into the next state
  EXPECT_TRUE(a->IsInState("Next"));
  EXPECT_NEAR(a->GetNormalizedTime(), 0.05f, 1e-5f);
}

TEST_F(AnimatorTest, TriggeredExitOnALoopWaitsForItsExitPoint) {
  struct Case {
    float exitTime;
    int exitFrame;  // of 0.1 s; the trigger is set at 0.7 s
  };
  // Up to 1 the exit point comes back every loop; past 1 it comes once.
  for (Case c : {Case{0.5f, 15}, Case{1, 10}, Case{2.5f, 25}}) {
    SCOPED_TRACE("exit time " + std::to_string(c.exitTime));
    Clean();
    clock.SetStep(0.1);
    ctl.states = {MakeState("Wait", 1, true), MakeState("Done", 1)};
    ctl.triggers = {"Exit"};
    ctl.transitions = {MakeTransition("Wait", "Done", "Exit", true, c.exitTime)};
    Animator* a = Spawn();
    loop.RunFrames(7);
    a->SetTrigger("Exit");
    loop.RunFrames(c.exitFrame - 8);
    EXPECT_TRUE(a->IsInState("Wait"));
    loop.RunFrames(2);
    EXPECT_TRUE(a->IsInState("Done"));
    EXPECT_NEAR(a->GetNormalizedTime(), 0.1f, 1e-4f);
  }
}

TEST_F(AnimatorTest, HoldingStateKeepsItsLastPoseWhileItsTimeGrowsPastOne) {
  struct Case {
    bool loop;
    float x;  // after 1.3 s of a 0.5 s move from 0 to 10
  };
  for (Case c : {Case{false, 10}, Case{true, 6}}) {
    SCOPED_TRACE(c.loop ? "looping" : "holding");
    Clean();
    AnimatorState move = MakeState("Move", 0.5f, c.loop);
    TransformTrack track;
    track.keys = {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}};
    move.tracks = {track};
    ctl.states = {move};
    Animator* a = Spawn();
    loop.RunFrames(78);
    EXPECT_NEAR(a->GetNormalizedTime(), 2.6f, 1e-3f);
    EXPECT_NEAR(a->transform()->localPosition().x, c.x, 1e-3f);
    loop.RunFrames(600);
    EXPECT_NEAR(a->GetNormalizedTime(), 22.6f, 1e-2f);
  }
}

TEST_F(AnimatorTest, EventFiresOncePerCrossingEvenWhenAFrameJumpsPastIt) {
  struct Case {
    const char* name;
    bool loop;
    double step;  // real seconds per frame; the animator runs on unscaled time
    int frames;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"small frames, holding", false, 1.0 / 60, 180, {"Count:0", "Hit"}},
      {"one long frame, holding", false, 5.0, 1, {"Count:0", "Hit"}},
      {"small frames, looping", true, 1.0 / 60, 159, {"Count:0", "Hit", "Count:0", "Hit", "Count:0", "Hit"}},
      {"one long frame, looping", true, 2.7, 1, {"Count:0", "Hit", "Count:0", "Hit", "Count:0", "Hit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    clock.SetStep(c.step);
    AnimatorState s = MakeState("S", 1, c.loop);
    s.events = {MakeEvent(0.5f, "Hit"), MakeEvent(0, "Count")};
    ctl.states = {s};
    Animator* a = Spawn();
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    loop.RunFrames(c.frames);
    EXPECT_EQ(log->names(), c.expected);
  }
}

TEST_F(AnimatorTest, LongFramePassesTransitionsAndEventsInOrder) {
  clock.SetStep(0.25);
  AnimatorState a1 = MakeState("A", 0.5f);
  a1.events = {MakeEvent(1, "Hit")};
  AnimatorState b1 = MakeState("B", 0.25f);
  b1.events = {MakeEvent(0.5f, "Say")};
  b1.events[0].stringParameter = "b";
  AnimatorState c1 = MakeState("C", 1);
  c1.events = {MakeEvent(0, "Scale")};
  c1.events[0].floatParameter = 2.5f;
  ctl.states = {a1, b1, c1};
  ctl.transitions = {MakeTransition("A", "B", "", true, 1), MakeTransition("B", "C", "", true, 1)};
  Animator* a = Spawn();
  Time::SetTimeScale(4);  // one frame of a second of game time
  loop.RunFrame();
  EXPECT_EQ(log->names(), (std::vector<std::string>{"Hit", "Say:b", "Scale:2.500000"}));
  EXPECT_TRUE(a->IsInState("C"));
  EXPECT_NEAR(a->GetNormalizedTime(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, ClockFollowsUpdateModeAndSpeed) {
  struct Case {
    AnimatorUpdateMode mode;
    float speed;
    float timeScale;
    float expected;  // normalised time after 30 frames of 1/60 s, 1 s state
  };
  const Case cases[] = {
      {AnimatorUpdateMode::Normal, 1, 1, 0.5f},       {AnimatorUpdateMode::Normal, 2, 1, 1.0f},
      {AnimatorUpdateMode::Normal, 1, 0.5f, 0.25f},   {AnimatorUpdateMode::Normal, 1, 0, 0},
      {AnimatorUpdateMode::UnscaledTime, 1, 0, 0.5f}, {AnimatorUpdateMode::Normal, 0, 1, 0},
      {AnimatorUpdateMode::Normal, -1, 1, 0},
  };
  for (const Case& c : cases) {
    Clean();
    ctl.states = {MakeState("S", 1)};
    Animator* a = Spawn();
    a->updateMode = c.mode;
    a->speed = c.speed;
    Time::SetTimeScale(c.timeScale);
    loop.RunFrames(30);
    EXPECT_NEAR(a->GetNormalizedTime(), c.expected, 1e-4f) << "speed " << c.speed << ", time scale " << c.timeScale;
  }
}

TEST_F(AnimatorTest, EventThatHidesTheObjectEndsThePassAndReactivationStartsOver) {
  AnimatorState s = MakeState("Countdown", 1);
  s.events = {MakeEvent(0.5f, "Hit"), MakeEvent(0.9f, "Finish"), MakeEvent(0.95f, "Say")};
  ctl.states = {s};
  Animator* a = Spawn();
  Time::SetTimeScale(6);  // a third of a second of real time is two seconds of game time
  clock.SetStep(1.0 / 3);
  loop.RunFrame();
  EXPECT_EQ(log->names(), (std::vector<std::string>{"Hit", "Finish"}));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  loop.RunFrames(3);
  EXPECT_EQ(log->calls.size(), 2u);

  log->calls.clear();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(a->GetNormalizedTime(), 0.0f);
  loop.RunFrame();
  EXPECT_EQ(log->names(), (std::vector<std::string>{"Hit", "Finish"}));
}

TEST_F(AnimatorTest, TracksPoseChildrenByPathAndAlphaThroughSetAlpha) {
  AnimatorState s = MakeState("Show", 1);
  TransformTrack spin;
  spin.path = "Arm/Tip";
  spin.property = AnimatedProperty::LocalEulerAngles;
  spin.keys = {{0, {0, 0, 0}}, {1, {0, 360, 0}}};
  TransformTrack grow;
  grow.property = AnimatedProperty::LocalScale;
  grow.interpolation = KeyInterpolation::Constant;
  grow.keys = {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
  AlphaTrack fade;
  fade.path = "Arm";
  fade.keys = {{0, 0}, {1, 1}};
  s.tracks = {spin, grow};
  s.alphaTracks = {fade};
  ctl.states = {s};

  Fader* fader = nullptr;
  GameObject* tip = nullptr;
  Animator* a = Spawn("Animated", [&](GameObject* go) {
    auto* arm = GameObject::Create("Arm", go->transform());
    fader = arm->AddComponent<Fader>();
    tip = GameObject::Create("Tip", arm->transform());
  });

  loop.RunFrames(45);                                                                     // 0.75 s
  EXPECT_NEAR(Vector3::Angle(tip->transform()->forward(), Vector3::left()), 0.0f, 0.1f);  // 270° about y
  EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(fader->alpha, 0.75f, 1e-4f);
  loop.RunFrames(60);
  EXPECT_NEAR(fader->alpha, 1.0f, 1e-6f);
}

TEST_F(AnimatorTest, BrokenControllerIsRefusedWithItsReason) {
  struct Case {
    const char* fault;
    void (*breakIt)(AnimatorController&);
  };
  const Case cases[] = {
      {"at least one state", [](AnimatorController& c) { c.states.clear(); }},
      {"declared twice", [](AnimatorController& c) { c.states[1].name = "A"; }},
      {"length must be positive", [](AnimatorController& c) { c.states[0].length = 0; }},
      {"default state", [](AnimatorController& c) { c.defaultState = "Z"; }},
      {"not a state", [](AnimatorController& c) { c.transitions[0].to = "Z"; }},
      {"not a state", [](AnimatorController& c) { c.transitions[0].from = "Z"; }},
      {"not a declared trigger", [](AnimatorController& c) { c.transitions[0].trigger = "Jump"; }},
      {"needs a trigger or an exit time", [](AnimatorController& c) { c.transitions[0].trigger.clear(); }},
      {"outside [0, 1]", [](AnimatorController& c) { c.states[0].events = {MakeEvent(1.5f, "Hit")}; }},
      {"not in time order",
       [](AnimatorController& c) {
         TransformTrack t;
         t.keys = {{0.5f, {}}, {0.2f, {}}};
         c.states[0].tracks = {t};
       }},
  };
  for (const Case& c : cases) {
    AnimatorController broken;
    broken.states = {MakeState("A", 1), MakeState("B", 1)};
    broken.triggers = {"Go"};
    broken.transitions = {MakeTransition("A", "B", "Go")};
    std::string reason;
    ASSERT_TRUE(broken.Validate(reason)) << reason;
    c.breakIt(broken);
    EXPECT_FALSE(broken.Validate(reason)) << c.fault;
    EXPECT_NE(reason.find(c.fault), std::string::npos) << reason;
    EXPECT_FALSE(broken.compiled());
  }

  // An animator given such a controller says so once and plays nothing.
  ctl.states = {MakeState("A", 0)};
  log::Capture capture;
  auto* go = GameObject::Create("Broken");
  auto* a = go->AddComponent<Animator>();
  a->controller = &ctl;
  loop.RunFrames(3);
  EXPECT_EQ(a->GetCurrentStateName(), "");
  int errors = 0;
  for (auto& r : capture.records()) errors += r.level == log::Level::Error && r.channel == "anim";
  EXPECT_EQ(errors, 1);
}
