#pragma once

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A clean world and a loop stepped at 1/60 s per frame.
class CoreTest : public ::testing::Test {
protected:
  CoreTest() { Clean(); }
  ~CoreTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
  std::vector<std::string> j;  // hook journal; outlives the objects that write to it
};

/// Writes "<name>.<Hook>" to a shared journal for every hook it gets.
class Recorder : public roll::Component {
public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "R";

  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

inline Recorder* AddRecorder(roll::GameObject* go, std::vector<std::string>& journal, std::string label) {
  // Added while the object is inactive so the journal is wired before Awake.
  bool was = go->activeSelf();
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->journal = &journal;
  r->label = std::move(label);
  go->SetActive(was);
  return r;
}
