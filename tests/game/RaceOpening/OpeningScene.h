#pragma once

#include "game/Core/GameState.h"
#include "game/Race/CameraAnimationActions.h"
#include "game/Race/RaceActions.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

/// Writes down, with the game time, each race-opening event it hears while enabled.
class OpeningRecorder : public roll::Component {
public:
  struct Entry {
    std::string event;
    double time;
  };
  std::vector<Entry> entries;

  void OnEnable() override {
    CameraAnimationActions::OnCameraAnimationEnd.Subscribe(this, &OpeningRecorder::CameraAnimationEnd);
    RaceActions::OnStartCountDown.Subscribe(this, &OpeningRecorder::StartCountDown);
    RaceActions::OnStartRace.Subscribe(this, &OpeningRecorder::StartRace);
  }
  void OnDisable() override {
    CameraAnimationActions::OnCameraAnimationEnd.Unsubscribe(this, &OpeningRecorder::CameraAnimationEnd);
    RaceActions::OnStartCountDown.Unsubscribe(this, &OpeningRecorder::StartCountDown);
    RaceActions::OnStartRace.Unsubscribe(this, &OpeningRecorder::StartRace);
  }

  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : entries) n += e.event == event;
    return n;
  }
  /// Game time of the first such event, or -1.
  double TimeOf(const std::string& event) const {
    for (auto& e : entries)
      if (e.event == event) return e.time;
    return -1;
  }

private:
  void CameraAnimationEnd() { entries.push_back({"CameraAnimationEnd", roll::Time::timeAsDouble()}); }
  void StartCountDown() { entries.push_back({"StartCountDown", roll::Time::timeAsDouble()}); }
  void StartRace() { entries.push_back({"StartRace", roll::Time::timeAsDouble()}); }
};

/// A clean world, tween manager and in-memory store, a loop at a fixed 1/60 s per frame, and
/// a recorder of the opening's events.
class OpeningScene : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  OpeningScene() : store(roll::KeyValueStore::OpenInMemory()) {
    Clean();
    roll::Prefs::Use(store.get());
    recorder = roll::GameObject::Create("Recorder")->AddComponent<OpeningRecorder>();
  }
  ~OpeningScene() override {
    Clean();
    roll::Prefs::Use(nullptr);
  }
  static void Clean() { ResetGameState(); }

  /// Runs frames until the game time has reached `seconds` (the frame that reaches it included).
  void RunTo(double seconds) {
    while (roll::Time::timeAsDouble() < seconds - 1e-6) loop.RunFrame();
  }

  std::unique_ptr<roll::KeyValueStore> store;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
  OpeningRecorder* recorder = nullptr;
};
