#pragma once

// The main menu scene as the game loads it, behind the boot scene's persistent services (the
// currency manager and the skin state), stepped at a fixed frame.
#include "game/Core/GameState.h"
#include "game/Progress/PlayerName.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/RaceActions.h"
#include "game/UI/MainMenuUIController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

class MenuScene : public ::testing::Test {
protected:
  MenuScene() {
    Clean();
    roll::Prefs::DeleteAll();
    roll::ContentLoader::Init(ROLL_CONTENT_DIR);
    roll::AudioSystem::SetBackend(&audio);
  }
  ~MenuScene() override {
    Clean();
    roll::AudioSystem::SetBackend(nullptr);
    roll::ContentLoader::Shutdown();
    roll::Prefs::DeleteAll();
  }
  static void Clean() {
    ResetGameState();
    roll::Screen::SetSize(1080, 1920);
  }

  /// The boot scene's services with `money` coins, then the menu; a first frame is run.
  void Open(float money = 0) {
    roll::Prefs::SetFloat("Money", money);
    skins = roll::ContentLoader::Get().LoadAsset<PlayerSkinDatabase>("assets/player_skins.json");
    skins->Initialize();
    roll::GameObject::Create("ResourceManager")->AddComponent<ResourceSystem::ResourceManager>();
    roll::ContentLoader::Get().LoadSceneFile("scenes/menu.json");
    menu = roll::FindObjectOfType<MainMenuUIController>();
    ASSERT_NE(menu, nullptr);
    loop.RunFrame();
  }
  /// An object of the menu canvas by its path below it.
  roll::GameObject* Find(const std::string& path) const {
    roll::Transform* t = menu->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static float Money() { return ResourceSystem::ResourceManager::instance()->money.GetResource(); }
  void Seconds(float s) { loop.RunFrames(static_cast<int>(s * 60) + 1); }

  roll::RecordingAudioBackend audio;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
  MainMenuUIController* menu = nullptr;
  PlayerSkinDatabase* skins = nullptr;
};
