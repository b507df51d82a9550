#pragma once

#include "game/Core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

/// A clean world, tweens and physics, the racer layers named as in the game, and a loop stepped
/// at one physics step per frame (0.02 s) unless a test changes the clock's step.
class MotionScene : public ::testing::Test {
protected:
  static constexpr int kPlayerLayer = 8;
  static constexpr int kBotLayer = 9;

  MotionScene() {
    Clean();
    roll::Layers::SetName(kPlayerLayer, "Player");
    roll::Layers::SetName(kBotLayer, "Bot");
  }
  ~MotionScene() override {
    Clean();
    roll::Layers::Clear();
  }
  static void Clean() { ResetGameState(); }

  /// A weightless ball of mass 1 that stays where it is put until something moves it.
  roll::Rigidbody* MakeBall(roll::Vector3 position, int layer = 0, const char* name = "Ball") {
    auto* go = roll::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<roll::Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    body->SetAngularDrag(0);
    go->AddComponent<roll::SphereCollider>();
    return body;
  }

  /// Runs `frames` frames and returns `sample()` after each.
  std::vector<float> Record(int frames, const std::function<float()>& sample) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      loop.RunFrame();
      out.push_back(sample());
    }
    return out;
  }

  /// An angle brought into (−180, 180].
  static float Signed(float degrees) { return roll::Mathf::DeltaAngle(0, degrees); }

  roll::FixedStepClock clock{0.02};
  roll::PlayerLoop loop{clock};
};

/// A looping piecewise-linear timetable: from `start`, each segment moves linearly to its end
/// value over its duration (a zero duration jumps), then the whole list repeats.
struct Timetable {
  struct Segment {
    float duration;
    float to;
  };
  float start;
  std::vector<Segment> segments;

  float Period() const {
    float p = 0;
    for (const Segment& s : segments) p += s.duration;
    return p;
  }
  float At(float t) const {
    t = std::fmod(t, Period());
    float from = start;
    for (const Segment& s : segments) {
      if (t < s.duration) return from + (s.to - from) * (t / s.duration);
      t -= s.duration;
      from = s.to;
    }
    return from;
  }
};

/// Checks recorded samples (one per `step` seconds, the first at `t0` seconds into the
/// timetable) against the timetable within `tolerance`.
inline void ExpectFollows(const Timetable& table, const std::vector<float>& samples, float t0, float step,
                          float tolerance) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = t0 + step * static_cast<float>(i);
    ASSERT_NEAR(samples[i], table.At(t), tolerance) << "sample " << i << " at " << t << " s into the timetable";
  }
}
