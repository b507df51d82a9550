// A whole race played from the boot scene, headless, with the player on the autopilot: the
// ranking table opens at the player's finish, lists every finisher in order, and a tap on it
// goes back to the main menu; the restart popup and the R key restart the race.
#include "game/Core/GameSceneManager.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/UI/MainCanvasController.h"
#include "game/UI/NumberToLetter.h"
#include "game/UI/RankCardController.h"
#include "game/UI/RankingTableUIController.h"
#include "game/UI/RestartUIController.h"
#include "game/UI/TimeToLetter.h"

#include "RealScenesFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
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
#include "engine/render/BlobShadow.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace roll;

namespace {

// Adds the steps the tests share to the fixture: reaching the race through the menu, tapping, and
// finding HUD objects by path.
class RaceScreensFlow : public RealScenesFixture {
protected:
  // Boot scene, main menu, then the race button's load.
  void ToTheRace() {
    ASSERT_NE(SceneManager::LoadSceneNow(1), nullptr);
    // Limits are in frames of 1/60 s, so 600 gives a load ten seconds of game time before the test
    // fails.
    ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
    GameSceneManager::instance()->LoadGameplayScene();
    ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600));
  }
  // Presses on the coming frame, releases on the one after and runs one more for the effects. At
  // frame 100 the press falls on 101, the release on 102, and the call returns after 103.
  void Tap(Vector2 at) {
    const std::int64_t next = Time::frameCount() + 1;
    script_.Press(next, at);
    script_.Release(next + 1, at);
    loop_.RunFrames(3);
  }
  // Averages two opposite corners, so the pivot does not matter: corners at (0, 0) and (200, 100)
  // give (100, 50).
  static Vector2 Centre(const RectTransform* rect) {
    const auto c = rect->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  // The path starts below the "Race HUD" root. The result is null when nothing matches, and most
  // callers use it directly, so a renamed HUD object crashes the test instead of failing an
  // expectation.
  static GameObject* HudObject(const std::string& path) {
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name() == "Race HUD")
        if (Transform* t = go->transform()->Find(path)) return t->gameObject();
    return nullptr;
  }
};

}  // namespace

TEST_F(RaceScreensFlow, TheTableListsEveryFinisherInOrderAndATapGoesBackToTheMenu) {
  ToTheRace();
  RaceManager* race = RaceManager::instance();
  auto* table = FindObjectOfType<RankingTableUIController>();
  auto* hud = FindObjectOfType<MainCanvasController>();
  ASSERT_TRUE(race && table && hud);
  PlayerFinder* finder = PlayerFinder::instance();
  auto* mechanic = finder->GetComponent<GameMechanic>();
  Instantiate(*ContentLoader::Get().LoadTemplate("templates/race/autopilot.json"), mechanic->gyroscope.get());

  ASSERT_TRUE(loop_.RunUntil([race] { return race->IsPlayerFinishRace(); }, 60 * 240)) << "the player never finished";
  EXPECT_TRUE(table->rankingTable->activeSelf());
  EXPECT_FALSE(hud->inRacePanel->activeSelf());
  ASSERT_FALSE(audio_.Calls(AudioCall::Op::Play).empty());
  EXPECT_EQ(audio_.Calls(AudioCall::Op::Play).back().clip, table->finishRaceClip.get()) << "the finish clip sounds";
  ASSERT_TRUE(loop_.RunUntil([race] { return static_cast<int>(race->FinishedRacers().size()) == race->TotalRacer(); },
                             60 * 240))
      << "not every bot finished";
  loop_.RunFrames(100);  // past the glide
  EXPECT_TRUE(BlobShadow::all().empty()) << "a finished racer leaves no shadow on the line";

  const auto& records = race->FinishedRacers();
  const auto& cards = table->cards();
  ASSERT_EQ(cards.size(), records.size()) << "one card per finisher, each once";
  const Transform* content = table->content.get();
  ASSERT_EQ(content->childCount(), static_cast<int>(records.size()));
  int playerCard = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const RankCardController* card = cards[i].get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(content->GetChild(static_cast<int>(i)), card->transform()) << "cards stack in finishing order";
    EXPECT_EQ(card->positionText->text(), Utility::NumberToLetter::PositionString(static_cast<int>(i)));
    EXPECT_EQ(card->time->text(), Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(records[i].Time()));
    EXPECT_EQ(card->isPlayerIndicator->activeSelf(), records[i].IsPlayer());
    if (records[i].IsPlayer()) {
      playerCard = static_cast<int>(i);
      EXPECT_EQ(card->nameText->text(), "Ann");
    } else {
      EXPECT_FALSE(card->nameText->text().empty());
    }
    const GameObject* medals[] = {card->firstMedal.get(), card->secondMedal.get(), card->thirdMedal.get(),
                                  card->nothingMedal.get()};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(medals[m]->activeSelf(), m == std::min<int>(static_cast<int>(i), 3)) << m;
  }
  ASSERT_GE(playerCard, 0);
  EXPECT_EQ(RaceActions::finishPosition, playerCard);
  // The glide left the player's card inside the viewport.
  const RectTransform* viewport = table->scrollRect->viewport();
  const Vector2 card = Centre(cards[static_cast<std::size_t>(playerCard)]->GetComponent<RectTransform>());
  const auto view = viewport->GetWorldCorners();
  EXPECT_GT(card.y, view[0].y);
  EXPECT_LT(card.y, view[1].y);

  // A second player-finished event lists nobody twice.
  RaceActions::OnPlayerFinishRace.Raise();
  EXPECT_EQ(table->cards().size(), records.size());

  // A tap on a card goes to the table's tap control; a second tap while the menu loads does nothing.
  Tap(card);
  GameSceneManager* loader = GameSceneManager::instance();
  EXPECT_EQ(loader->loadsUnderWay(), 1);
  Tap(card);
  EXPECT_EQ(loader->loadsUnderWay(), 1);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  EXPECT_TRUE(RaceActions::isFinishRace) << "the menu gets the result for its reward panel";
}

TEST_F(RaceScreensFlow, RestartPopupAndTheRKeyTakeOneRestartPath) {
  ToTheRace();
  ASSERT_TRUE(loop_.RunUntil([] { return RaceManager::instance() && RaceManager::instance()->RaceStarted(); }, 1200));
  RaceManager* first = RaceManager::instance();
  auto* popup = HudObject("Restart Popup")->GetComponent<RestartUIController>();
  ASSERT_NE(popup, nullptr);

  loop_.RunFrame();  // the in-race panel, shown at the start, is laid out
  Tap(Centre(HudObject("In Race Panel/Restart Button")->GetComponent<RectTransform>()));
  EXPECT_TRUE(popup->parent->activeSelf());
  loop_.RunFrame();
  // The body's restart button does nothing until the popup stands open.
  const Vector2 restart = Centre(HudObject("Restart Popup/Panel/Restart Button")->GetComponent<RectTransform>());
  Tap(restart);
  GameSceneManager* loader = GameSceneManager::instance();
  EXPECT_EQ(loader->loadsUnderWay(), 0);
  EXPECT_TRUE(first->CanPlayerFinishRace());
  loop_.RunFrames(30);
  Tap(Centre(HudObject("Restart Popup/Panel/Restart Button")->GetComponent<RectTransform>()));
  EXPECT_FALSE(first->CanPlayerFinishRace()) << "the abandoned race can no longer be finished";
  EXPECT_EQ(loader->loadsUnderWay(), 1);
  // R while the new race loads starts no second load.
  script_.KeyDown(Time::frameCount() + 1, KeyCode::R);
  script_.KeyUp(Time::frameCount() + 2, KeyCode::R);
  loop_.RunFrames(3);
  EXPECT_EQ(loader->loadsUnderWay(), 1);
  ASSERT_TRUE(loop_.RunUntil(
      [first] {
        return Shown(GameSceneManager::kGameplayScene) && RaceManager::instance() && RaceManager::instance() != first;
      },
      600));
  RaceManager* second = RaceManager::instance();
  EXPECT_TRUE(second->CanPlayerFinishRace());

  // The R key does what the button does.
  loop_.RunFrames(5);
  script_.KeyDown(Time::frameCount() + 1, KeyCode::R);
  script_.KeyUp(Time::frameCount() + 2, KeyCode::R);
  loop_.RunFrames(3);
  EXPECT_FALSE(second->CanPlayerFinishRace());
  EXPECT_EQ(loader->loadsUnderWay(), 1);
  ASSERT_TRUE(loop_.RunUntil(
      [second] {
        return Shown(GameSceneManager::kGameplayScene) && RaceManager::instance() && RaceManager::instance() != second;
      },
      600));
}

// Home, tapped as soon as the race is shown: the race runs on behind the loading screen, and a
// finish in it must not raise the level or leave a reward for the menu.
TEST_F(RaceScreensFlow, HomeInARaceTurnsOffThePlayersFinishAsRestartDoes) {
  ToTheRace();
  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  const int level = Prefs::GetInt("CurrentLevel", 0);
  loop_.RunFrame();
  Tap(Centre(HudObject("Home Button")->GetComponent<RectTransform>()));
  ASSERT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1);
  EXPECT_FALSE(race->CanPlayerFinishRace());
  RaceActions::OnRacerFinishRace.Raise(race->Player());  // the player crosses the line meanwhile
  EXPECT_FALSE(race->IsPlayerFinishRace());
  EXPECT_FALSE(RaceActions::isFinishRace);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), level);
  EXPECT_FALSE(RaceActions::isFinishRace) << "no reward panel for an abandoned race";
}

TEST_F(RaceScreensFlow, ARaceSceneStartedOnItsOwnRestartsAndGoesHomeThroughTheBootScene) {
  // As `rollrace --scene 3` starts it: no boot scene, so no scene loader or other persistent system.
  ASSERT_NE(SceneManager::LoadSceneNow(GameSceneManager::kGameplayScene), nullptr);
  ASSERT_TRUE(loop_.RunUntil([] { return RaceManager::instance() && RaceManager::instance()->RaceStarted(); }, 1200));
  ASSERT_EQ(GameSceneManager::instance(), nullptr);
  const Ref<RaceManager> first(RaceManager::instance());

  loop_.RunFrame();
  Tap(Centre(HudObject("In Race Panel/Restart Button")->GetComponent<RectTransform>()));
  loop_.RunFrames(40);
  Tap(Centre(HudObject("Restart Popup/Panel/Restart Button")->GetComponent<RectTransform>()));
  // The boot scene replaces the race at the end of the frame of the tap.
  EXPECT_FALSE(first) << "the abandoned race is gone";
  ASSERT_TRUE(loop_.RunUntil(
      [&first] { return Shown(GameSceneManager::kGameplayScene) && RaceManager::instance() && !first; }, 600))
      << "restart reloads the race";
  EXPECT_NE(ResourceSystem::ResourceManager::instance(), nullptr) << "the boot scene's systems came in on the way";

  // Home, from the fresh race: the menu, behind the loading screen; a second tap loads nothing more.
  ASSERT_TRUE(loop_.RunUntil([] { return RaceManager::instance()->RaceStarted(); }, 1200));
  const Vector2 home = Centre(HudObject("Home Button")->GetComponent<RectTransform>());
  Tap(home);
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1);
  Tap(home);
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1);
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600)) << "home goes to the menu";
}

TEST_F(RaceScreensFlow, AMenuStartedOnItsOwnStartsTheRace) {
  ASSERT_NE(SceneManager::LoadSceneNow(GameSceneManager::kMainMenuScene), nullptr);
  // Lets the menu start and be laid out, since the tap below needs the button's real corners.
  loop_.RunFrames(2);
  ASSERT_EQ(GameSceneManager::instance(), nullptr);
  GameObject* race = nullptr;
  for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name() == "Menu Canvas") race = go->transform()->Find("Race Button")->gameObject();
  ASSERT_NE(race, nullptr);
  Tap(Centre(race->GetComponent<RectTransform>()));
  // This can only succeed if a loader now exists, so it covers the way through the boot scene as
  // well as the race itself.
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600));
  EXPECT_NE(RaceManager::instance(), nullptr);
}

TEST_F(RaceScreensFlow, TheDesktopKeysWorkInARaceSceneStartedOnItsOwn) {
  ASSERT_NE(SceneManager::LoadSceneNow(GameSceneManager::kGameplayScene), nullptr);
  ASSERT_TRUE(loop_.RunUntil([] { return RaceManager::instance() && RaceManager::instance()->RaceStarted(); }, 1200));
  const Ref<RaceManager> first(RaceManager::instance());
  // R restarts the race, as the restart popup does.
  script_.KeyDown(Time::frameCount() + 1, KeyCode::R);
  script_.KeyUp(Time::frameCount() + 2, KeyCode::R);
  ASSERT_TRUE(loop_.RunUntil(
      [&first] { return Shown(GameSceneManager::kGameplayScene) && RaceManager::instance() && !first; }, 600));
  // Escape quits.
  EXPECT_FALSE(Application::quitRequested());
  script_.KeyDown(Time::frameCount() + 1, KeyCode::Escape);
  loop_.RunFrames(2);
  EXPECT_TRUE(Application::quitRequested());
}
