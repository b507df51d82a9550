// The game from launch, headless, through the real build table: launch → boot → main menu.
#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Core/SDKInit.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace roll;

namespace {

class GameFlow : public ::testing::Test {
protected:
  GameFlow() {
    Clean();
    Prefs::DeleteAll();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    scenes = std::make_unique<JsonSceneSource>(ROLL_CONTENT_DIR);
    SceneManager::SetSource(scenes.get());
    SocialPlatform::Use(&social);
  }
  ~GameFlow() override {
    Clean();
    SceneManager::SetSource(nullptr);
    SocialPlatform::Use(nullptr);
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
  }
  static void Clean() { ResetGameState(); }
  static int Active() { return SceneManager::GetActiveScene()->buildIndex(); }

  std::unique_ptr<JsonSceneSource> scenes;
  LocalSocialPlatform social;
  FixedStepClock clock;
  // Declared after the clock it is built with, since members are initialised in order of
  // declaration.
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(GameFlow, UiArtIsRasterisedFromItsSvgSources) {
  for (const char* name :
       {"panel", "button_green", "coin", "gem", "medal_gold", "gear", "restart", "sound_on", "sound_off", "music_on",
        "music_off", "vibration_on", "vibration_off", "hand", "loading_bg"}) {
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_regular_file(ContentLoader::Get().Resolve(std::string("ui/") + name + ".png"), ec))
        << name;
  }
}

TEST_F(GameFlow, EverySceneOfTheBuildTableLoads) {
  ASSERT_GE(scenes->sceneCount(), 4);
  for (int i = 0; i < scenes->sceneCount(); ++i) {
    SCOPED_TRACE(scenes->PathOf(i));
    EXPECT_NE(SceneManager::LoadSceneNow(i), nullptr);
    // Two frames make the scene run as well as load.
    loop.RunFrames(2);
    // Each scene starts without the objects of the one before, so a scene cannot pass by leaning
    // on its predecessor's.
    World::Get().Reset();
    SDKInit::instance = nullptr;
  }
}

TEST_F(GameFlow, LaunchReachesTheMainMenuBehindTheLoadingScreen) {
  SceneManager::LoadSceneNow(0);
  // Checked before any frame has run: loading the boot scene is enough to initialise the platform.
  EXPECT_TRUE(social.IsInitialized());
  ASSERT_TRUE(loop.RunUntil([] { return GameSceneManager::instance() != nullptr; }, 10));
  GameSceneManager* loader = GameSceneManager::instance();
  EXPECT_TRUE(loader->canvas->activeSelf());
  // The same loader object is watched through the change of scene, so it has to outlive the boot
  // scene.
  ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 300));
  EXPECT_EQ(Active(), GameSceneManager::kMainMenuScene);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(Application::vSyncCount(), 0);
}
