#pragma once

#include "engine/EngineState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Receives animation events and writes "<operation>[:argument]@<frame>" for each.
class EventLog : public roll::Component {
public:
  std::vector<std::string> calls;

  void Note(std::string what) { calls.push_back(std::move(what) + "@" + std::to_string(roll::Time::frameCount())); }
  void Hit() { Note("Hit"); }
  void Count(int n) { Note("Count:" + std::to_string(n)); }
  void Scale(float f) { Note("Scale:" + std::to_string(f)); }
  void Say(const std::string& s) { Note("Say:" + s); }
  /// Hides the animator's object, as a countdown does when it has played.
  void Finish() {
    Note("Finish");
    gameObject()->SetActive(false);
  }

  /// The calls without their frame numbers.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.substr(0, c.find('@')));
    return out;
  }

  static void Reflect(roll::TypeBuilder<EventLog>& t) {
    t.Operation("Hit", &EventLog::Hit)
        .Operation("Count", &EventLog::Count)
        .Operation("Scale", &EventLog::Scale)
        .Operation("Say", &EventLog::Say)
        .Operation("Finish", &EventLog::Finish);
  }
};

/// Something with an alpha, as the UI's images and canvas groups are.
class Fader : public roll::Component {
public:
  float alpha = 1;
  void SetAlpha(float a) { alpha = a; }
  static void Reflect(roll::TypeBuilder<Fader>& t) { t.Operation("SetAlpha", &Fader::SetAlpha); }
};

inline roll::AnimatorState MakeState(std::string name, float length, bool loop = false) {
  roll::AnimatorState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  return s;
}

inline roll::AnimatorTransition MakeTransition(std::string from, std::string to, std::string trigger,
                                               bool hasExitTime = false, float exitTime = 1) {
  roll::AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.hasExitTime = hasExitTime;
  t.exitTime = exitTime;
  return t;
}

inline roll::AnimationEvent MakeEvent(float normalizedTime, std::string function) {
  roll::AnimationEvent e;
  e.normalizedTime = normalizedTime;
  e.function = std::move(function);
  return e;
}

/// A clean world, a loop stepped at 1/60 s a frame, and a controller to fill in.
class AnimatorTest : public ::testing::Test {
protected:
  AnimatorTest() { Clean(); }
  ~AnimatorTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  /// An object with an event log and an animator playing `ctl` (checked first); `build` adds
  /// what the animator should find when it is enabled.
  roll::Animator* Spawn(const char* name = "Animated", const std::function<void(roll::GameObject*)>& build = {}) {
    std::string reason;
    EXPECT_TRUE(ctl.Validate(reason)) << reason;
    auto* go = roll::GameObject::Create(name);
    go->SetActive(false);  // wired before the animator's enable hook
    log = go->AddComponent<EventLog>();
    auto* a = go->AddComponent<roll::Animator>();
    a->controller = &ctl;
    if (build) build(go);
    go->SetActive(true);
    return a;
  }

  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
  roll::AnimatorController ctl;
  EventLog* log = nullptr;
};
