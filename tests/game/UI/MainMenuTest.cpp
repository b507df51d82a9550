// The main menu scene as the game loads it: level and name labels, the first-run name popup
// and the coin counter.
#include "game/Core/GameState.h"
#include "game/Progress/PlayerName.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/RaceActions.h"
#include "game/UI/MainMenuUIController.h"
#include "game/UI/PlayerResourceUIController.h"
#include "game/UI/PopupNameUIController.h"


#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

using namespace roll;

namespace {

class MainMenu : public ::testing::Test {
protected:
  MainMenu() {
    Clean();
    Prefs::DeleteAll();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    AudioSystem::SetBackend(&audio);
  }
  ~MainMenu() override {
    Clean();
    AudioSystem::SetBackend(nullptr);
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
  }
  static void Clean() {
    ResetGameState();
    Screen::SetSize(1080, 1920);
  }

  // The boot scene's currency manager, then the menu.
  MainMenuUIController* Open() {
    if (!ResourceSystem::ResourceManager::instance())
      GameObject::Create("ResourceManager")->AddComponent<ResourceSystem::ResourceManager>();
    ContentLoader::Get().LoadSceneFile("scenes/menu.json");
    menu = FindObjectOfType<MainMenuUIController>();
    popup = menu ? menu->popupNameUI.get() : nullptr;
    return menu;
  }
  bool PopupShown() const { return popup->gameObject()->activeInHierarchy(); }
  bool NameShown() const { return menu->playerName->gameObject()->activeInHierarchy(); }
  void Confirm(const std::string& typed) {
    popup->playerNameField->SetText(typed);
    popup->OnClickOkayButton();
  }

  RecordingAudioBackend audio;
  FixedStepClock clock;
  PlayerLoop loop{clock};
  MainMenuUIController* menu = nullptr;
  PopupNameUIController* popup = nullptr;
};

}  // namespace

TEST_F(MainMenu, FirstRunShowsLevelOneAndAsksForAName) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(menu->playerLevel->text(), "Level: 1");
  EXPECT_FALSE(NameShown());
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(menu->finishRacePanel->activeSelf());
}

TEST_F(MainMenu, LevelLabelCountsFromOne) {
  for (auto [stored, shown] : {std::pair{0, "Level: 1"}, {4, "Level: 5"}, {41, "Level: 42"}}) {
    Prefs::SetInt("CurrentLevel", stored);
    Open();
    EXPECT_EQ(menu->playerLevel->text(), shown) << stored;
    World::Get().Reset();
  }
}

TEST_F(MainMenu, BlankNamesAreRefusedWithSoundShakeAndErrorLine) {
  Open();
  const Vector2 rest = popup->okayButton->anchoredPosition();
  loop.RunFrame();
  for (const char* blank : {"   ", "", "\t \u00A0\u3000"}) {
    SCOPED_TRACE(blank);
    const std::size_t sounds = audio.Calls(AudioCall::Op::PlayOneShot).size();
    Confirm(blank);
    EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), sounds + 1);
    EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).back().clip, popup->errorSound.get());
    EXPECT_TRUE(popup->errorMessageText->gameObject()->activeSelf());
    EXPECT_EQ(popup->errorMessageText->text(), popup->inputFieldEmptyMessage);
    EXPECT_FALSE(popup->inputFieldEmptyMessage.empty());
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(Prefs::HasKey("Player Name"));

    // The button shakes sideways only, for half a second, and comes back.
    float reach = 0;
    for (int f = 0; f < 20; ++f) {
      loop.RunFrame();
      const Vector2 p = popup->okayButton->anchoredPosition();
      reach = std::max(reach, std::abs(p.x - rest.x));
      EXPECT_NEAR(p.y, rest.y, 1e-4f);
    }
    EXPECT_GT(reach, 5.0f);
    EXPECT_LE(reach, 15.0f + 1e-3f);
    loop.RunFrames(12);  // past 0.5 s
    EXPECT_NEAR(popup->okayButton->anchoredPosition().x, rest.x, 1e-3f);

    // Selecting the field again hides the line.
    popup->playerNameField->OnSelect();
    EXPECT_FALSE(popup->errorMessageText->gameObject()->activeSelf());
  }
}

TEST_F(MainMenu, ANameIsKeptExactlyAsTypedAndThePopupCloses) {
  Open();
  Confirm(" Ann ");
  EXPECT_EQ(Prefs::GetString("Player Name"), " Ann ");
  EXPECT_EQ(menu->playerName->text(), " Ann ");
  EXPECT_TRUE(NameShown());
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(audio.Calls(AudioCall::Op::PlayOneShot).empty());

  // Next time the menu opens, the name shows at once and the popup stays closed.
  World::Get().Reset();
  PlayerName::myPlayerName.clear();
  Open();
  EXPECT_EQ(menu->playerName->text(), " Ann ");
  EXPECT_TRUE(NameShown());
  EXPECT_FALSE(PopupShown());
}

TEST_F(MainMenu, ReturnInTheNameFieldConfirmsAndPressingElsewhereDoesNot) {
  struct ScriptedInput {
    ScriptedInputSource source;
    ScriptedInput() { Input::SetSource(&source); }
    ~ScriptedInput() { Input::SetSource(nullptr); }
  } input;
  ScriptedInputSource& script = input.source;
  ASSERT_NE(Open(), nullptr);
  loop.RunFrame();
  const auto centre = [](const GameObject* go) {
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  };
  const Vector2 field = centre(popup->playerNameField->gameObject());
  const auto tap = [&](Vector2 at) {
    script.Press(Time::frameCount() + 1, at);
    script.Release(Time::frameCount() + 2, at);
    loop.RunFrames(3);
  };
  const auto key = [&](KeyCode k) {
    script.KeyDown(Time::frameCount() + 1, k);
    script.KeyUp(Time::frameCount() + 2, k);
    loop.RunFrames(3);
  };

  // Typed, then a tap beside the card ends the edit: nothing is confirmed, nothing refused.
  tap(field);
  script.TypeText(Time::frameCount() + 1, "Zed");
  loop.RunFrames(2);
  tap({20, 20});
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(Prefs::HasKey("Player Name"));
  EXPECT_TRUE(audio.Calls(AudioCall::Op::PlayOneShot).empty());

  // Return on an empty field refuses, as the confirm button would.
  tap(field);
  popup->playerNameField->SetText("");
  key(KeyCode::Return);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), 1u);

  // Return on a typed name confirms it.
  tap(field);
  script.TypeText(Time::frameCount() + 1, "Zed");
  loop.RunFrames(2);
  key(KeyCode::Return);
  EXPECT_EQ(Prefs::GetString("Player Name"), "Zed");
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(menu->playerName->text(), "Zed");
}

TEST_F(MainMenu, FinishPanelOpensOnlyWithAWaitingResult) {
  RaceActions::isFinishRace = true;
  Open();
  EXPECT_TRUE(menu->finishRacePanel->activeSelf());
  World::Get().Reset();
  RaceActions::isFinishRace = false;
  Open();
  EXPECT_FALSE(menu->finishRacePanel->activeSelf());
}

TEST_F(MainMenu, CoinCounterFollowsMoneyWithAPulse) {
  Prefs::SetFloat("Money", 100);
  Open();
  auto* counter = FindObjectOfType<PlayerResourceUIController>();
  ASSERT_NE(counter, nullptr);
  loop.RunFrame();
  EXPECT_EQ(counter->coinText->text(), "100");
  Transform* label = counter->coinText->transform();
  EXPECT_EQ(label->localScale(), Vector3::one());

  ResourceSystem::ResourceManager::instance()->money.IncreaseResource(50);
  EXPECT_EQ(counter->coinText->text(), "150");
  float peak = 0;
  int frames = 0;
  while (frames < 30 && (frames < 3 || !(label->localScale() == Vector3::one()))) {
    loop.RunFrame();
    ++frames;
    peak = std::max(peak, label->localScale().x);
  }
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  EXPECT_LE(frames, 17);  // 0.246 s and a frame
  EXPECT_EQ(label->localScale(), Vector3::one());

  ResourceSystem::ResourceManager::instance()->money.IncreaseResource(0.5f);
  EXPECT_EQ(counter->coinText->text(), "150.5");
}
