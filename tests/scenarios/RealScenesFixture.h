#pragma once

// The game's own scenes from the content folder, stepped headless at fixed 1/60 s frames with
// scripted input, an in-memory store holding a named player past the first-race lesson, and a
// recording audio backend.

#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Race/RaceActions.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// The scene is loaded and the loader's loading screen is gone.
inline bool SceneShown(int scene) {
  // False without a loader, even if the scene itself is loaded.
  GameSceneManager* loader = GameSceneManager::instance();
  return loader && loader->GetCurrentSceneIndex() == scene && !loader->canvas->activeSelf();
}

/// The rect at "/Root/Child/..." in the active scene, or null.
inline roll::RectTransform* SceneRect(std::string path) {
  // For "/Menu/Panel/Button" the root is "Menu" and the rest is looked up below it. With "/Menu"
  // there is no second slash, and the root's own rect is returned.
  path.erase(0, 1);
  const std::size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (roll::GameObject* go : roll::SceneManager::GetActiveScene()->GetRootGameObjects()) {
    if (go->name() != root) continue;
    roll::Transform* t = slash == std::string::npos ? go->transform() : go->transform()->Find(path.substr(slash + 1));
    // The first root with a matching name decides; later ones of the same name are not searched.
    return t ? t->gameObject()->GetComponent<roll::RectTransform>() : nullptr;
  }
  return nullptr;
}

class RealScenesFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Clean();
    // A new store for each test, so saved progress cannot leak between them.
    store_ = roll::KeyValueStore::OpenInMemory();
    roll::Prefs::Use(store_.get());
    roll::Prefs::SetString("Player Name", "Ann");
    roll::Prefs::SetInt("Is Tutorial Finished", 1);
    roll::ContentLoader::Init(ROLL_CONTENT_DIR);
    roll::Physics::LoadCollisionMatrix();
    scenes_ = std::make_unique<roll::JsonSceneSource>(ROLL_CONTENT_DIR);
    roll::SceneManager::SetSource(scenes_.get());
    roll::Input::SetSource(&script_);
    roll::AudioSystem::SetBackend(&audio_);
    roll::Random::InitState(3);
  }
  void TearDown() override {
    Clean();
    roll::SceneManager::SetSource(nullptr);
    roll::Input::SetSource(nullptr);
    roll::AudioSystem::SetBackend(nullptr);
    roll::ContentLoader::Shutdown();
    roll::Prefs::Use(nullptr);
  }
  static void Clean() {
    ResetGameState();
    // Sets the size after the reset, so layout and tap positions start from the same portrait
    // screen.
    roll::Screen::SetSize(1080, 1920);
  }
  static bool Shown(int scene) { return SceneShown(scene); }

  roll::RecordingAudioBackend audio_;
  std::unique_ptr<roll::KeyValueStore> store_;
  std::unique_ptr<roll::JsonSceneSource> scenes_;
  roll::ScriptedInputSource script_;
  // Must stay above `loop_`, which is built from it; members are initialised in the order they are
  // declared.
  roll::FixedStepClock clock_;
  roll::PlayerLoop loop_{clock_};
};
