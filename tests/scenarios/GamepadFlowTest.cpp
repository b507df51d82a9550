// A player with only a gamepad, from the boot scene, headless: the pad moves through the menu
// and A starts the race; during the race the pad steers and selects nothing; at the finish A
// on the ranking table goes back to the menu, where the reward panel's claim button has the
// selection and A pays the reward.
#include "game/Core/GameSceneManager.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Racers/GameMechanic.h"
#include "game/UI/FinishRace.h"

#include "RealScenesFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace roll;

namespace {

class GamepadFlow : public RealScenesFixture {
protected:
  /// A pad button (a key of the scripted source) pressed in the next frame, let go the one after.
  void Press(KeyCode key) {
    script_.KeyDown(Time::frameCount() + 1, key);
    script_.KeyUp(Time::frameCount() + 2, key);
    loop_.RunFrames(3);
  }
  static std::string Selected() {
    GameObject* go = EventSystem::currentSelectedGameObject();
    return go && EventSystem::selectionShown() ? go->name() : "none";
  }
};

}  // namespace

TEST_F(GamepadFlow, MenuRaceRankingTableAndRewardWithThePadAlone) {
  ASSERT_NE(SceneManager::LoadSceneNow(1), nullptr);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  Press(KeyCode::GamepadDpadDown);
  Press(KeyCode::GamepadDpadDown);
  EXPECT_EQ(Selected(), "Race Button");
  Press(KeyCode::GamepadA);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600)) << "A started the race";

  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(loop_.RunUntil([race] { return race->RaceStarted(); }, 60 * 30));
  EXPECT_EQ(Input::directionMode(), DirectionMode::Steer);
  script_.KeyDown(Time::frameCount() + 1, KeyCode::GamepadDpadUp);
  script_.KeyUp(Time::frameCount() + 2, KeyCode::GamepadDpadUp);
  loop_.RunFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "the pad steers";
  loop_.RunFrames(2);
  EXPECT_EQ(Selected(), "none");

  auto* mechanic = PlayerFinder::instance()->GetComponent<GameMechanic>();
  Instantiate(*ContentLoader::Get().LoadTemplate("templates/race/autopilot.json"), mechanic->gyroscope.get());
  ASSERT_TRUE(loop_.RunUntil([race] { return race->IsPlayerFinishRace(); }, 60 * 240)) << "the player never finished";
  loop_.RunFrames(2);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Navigate) << "the ranking table is up";
  Press(KeyCode::GamepadA);
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1)
      << "the first A confirmed the table's tap control, the only control on the screen";
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600)) << "A went back to the menu";

  FinishRace* reward = FindObjectOfType<FinishRace>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(loop_.RunUntil([reward] { return reward->claimButton->IsInteractable(); }, 300));
  loop_.RunFrames(2);
  EXPECT_EQ(Selected(), "Claim Button") << "the selection came along to the reward panel";
  const float before = ResourceSystem::ResourceManager::instance()->money.GetResource();
  Press(KeyCode::GamepadA);
  EXPECT_TRUE(reward->Claimed());
  loop_.RunFrames(120);
  EXPECT_GT(ResourceSystem::ResourceManager::instance()->money.GetResource(), before) << "the reward is paid";
}
