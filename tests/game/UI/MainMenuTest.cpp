// The main menu scene as the game loads it: level and name labels, the first-run name popup
// and the coin counter.
#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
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
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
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
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <string>

using namespace roll;

namespace {

// Every test starts from a wiped world and wiped preferences, with the real content directory
// loaded and sounds recorded instead of played. Open() has to run before menu, popup or the
// helpers that read them are used.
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
    // The recording backend is a member and dies after this body, so the audio system has to drop
    // its pointer first.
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
    // A second Open() in one test adds no second manager while the first is still alive.
    if (!ResourceSystem::ResourceManager::instance())
      GameObject::Create("ResourceManager")->AddComponent<ResourceSystem::ResourceManager>();
    ContentLoader::Get().LoadSceneFile("scenes/menu.json");
    menu = FindObjectOfType<MainMenuUIController>();
    // A failed menu lookup leaves popup null instead of crashing here, so the caller's assertion
    // can report it.
    popup = menu ? menu->popupNameUI.get() : nullptr;
    return menu;
  }
  bool PopupShown() const { return popup->gameObject()->activeInHierarchy(); }
  bool NameShown() const { return menu->playerName->gameObject()->activeInHierarchy(); }
  // Goes straight to the button's handler, so no frame, pointer event or selection is needed.
  void Confirm(const std::string& typed) {
    popup->playerNameField->SetText(typed);
    popup->OnClickOkayButton();
  }

  RecordingAudioBackend audio;
  FixedStepClock clock;
  // Members are built in declaration order, so the clock has to stay above the loop that takes it.
  PlayerLoop loop{clock};
  MainMenuUIController* menu = nullptr;
  PopupNameUIController* popup = nullptr;
};

/// A store file in a folder of its own, current while this lives.
class FileStore {
public:
  FileStore() : store(KeyValueStore::Open(dir.path() / "prefs.db")) { Prefs::Use(store.get()); }
  ~FileStore() { Prefs::Use(nullptr); }
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  test::TempDir dir;
  std::unique_ptr<KeyValueStore> store;
};

/// Lowers this process's file size limit while it lives, so that a store write fails as on a
/// full disk (each commit grows the write-ahead log past its current size).
class FullDisk {
public:
  explicit FullDisk(const std::filesystem::path& log) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::filesystem::file_size(log);
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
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
  for (auto [stored, shown] :
       {std::pair{0, "Level: 1"}, {4, "Level: 5"}, {41, "Level: 42"}, {2147483647, "Level: 2,147,483,648"}}) {
    Prefs::SetInt("CurrentLevel", stored);
    Open();
    EXPECT_EQ(menu->playerLevel->text(), shown) << stored;
    World::Get().Reset();
  }
}

TEST_F(MainMenu, TheCardShowsThePictureOfTheWorldTheNextRacePlays) {
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  const int worlds = static_cast<int>(levels->levels.size());
  for (int stored : {0, 1, worlds + 1}) {
    Prefs::SetInt("CurrentLevel", stored);
    Open();
    const Level& next = levels->levels[static_cast<std::size_t>(stored % worlds)];
    ASSERT_NE(next.WorldImageSprite(), nullptr)
        << "every world of the list has its picture (make world-pictures draws them)";
    EXPECT_EQ(menu->worldPicture->sprite(), next.WorldImageSprite()) << stored;
    EXPECT_TRUE(menu->worldPictureCard->activeInHierarchy());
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
    EXPECT_EQ(popup->errorMessageText->text(), "Please type a name first");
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

TEST_F(MainMenu, NamesThatShowNothingAreRefusedAndOneVisibleCharacterIsEnough) {
  Open();
  for (const char* invisible : {"\u200B", "\u200B\u200C\u200D\u2060\uFEFF", " \u200E\u200F ", "\u3164\u3164",
                                "\u00AD\uFE0F", "\u2800", "\U000E0041"}) {
    SCOPED_TRACE(invisible);
    const std::size_t sounds = audio.Calls(AudioCall::Op::PlayOneShot).size();
    Confirm(invisible);
    EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), sounds + 1);
    EXPECT_EQ(popup->errorMessageText->text(), "Please type a name first");
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(Prefs::HasKey("Player Name"));
  }
  Confirm("\u200BA\u200B");
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Prefs::GetString("Player Name"), "\u200BA\u200B");

  // A name that shows nothing, stored before, asks again.
  World::Get().Reset();
  Prefs::SetString("Player Name", "\u200B\u200B");
  Open();
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(NameShown());
}

TEST_F(MainMenu, ANameTheStoreCouldNotKeepIsSaidAndThePopupStays) {
  FileStore files;
  Open();
  ASSERT_TRUE(Prefs::Persistent());
  {
    FullDisk full(files.dir.path() / "prefs.db-wal");
    Confirm("Ann");
  }
  EXPECT_TRUE(PopupShown());
  EXPECT_FALSE(NameShown());
  EXPECT_TRUE(popup->errorMessageText->gameObject()->activeSelf());
  EXPECT_EQ(popup->errorMessageText->text(), "Name not saved: try again");
  EXPECT_FALSE(popup->saveFailedMessage.empty());
  ASSERT_FALSE(audio.Calls(AudioCall::Op::PlayOneShot).empty());
  EXPECT_FALSE(files.store->HasKey("Player Name"));

  // With room again the same name is kept and the popup closes.
  Confirm("Ann");
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(files.store->GetString("Player Name"), "Ann");
  World::Get().Reset();
}

TEST_F(MainMenu, ALongStoredNameShowsCutToTheFieldsLimit) {
  constexpr std::size_t limit = 16;
  Prefs::SetString("Player Name", std::string(1 << 20, 'n'));
  log::Capture capture;
  Open();
  ASSERT_EQ(popup->NameLimit(), static_cast<int>(limit)) << "the field's limit in the menu";
  EXPECT_EQ(menu->playerName->text(), std::string(limit, 'n'));
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "progress", "name"));

  // A field without a limit takes the most a name holds, never the whole stored text.
  popup->playerNameField->characterLimit = 0;
  EXPECT_EQ(popup->NameLimit(), static_cast<int>(PlayerName::kMaxLength));
  menu->HandlePlayerNamePanel();
  EXPECT_EQ(menu->playerName->text(), std::string(PlayerName::kMaxLength, 'n'));
  // Nor is a name typed into it kept whole.
  popup->gameObject()->SetActive(true);
  Confirm(std::string(10000, 'm'));
  EXPECT_EQ(Prefs::GetString("Player Name"), std::string(PlayerName::kMaxLength, 'm'));
  EXPECT_EQ(menu->playerName->text(), std::string(PlayerName::kMaxLength, 'm'));
}

TEST_F(MainMenu, ANoticeSaysSoWhenProgressIsNotKept) {
  auto notice = [&] {
    Transform* t = menu->transform()->Find("Progress Notice");
    return t ? t->gameObject() : nullptr;
  };
  // No store file (no usable data folder): the in-memory store.
  Open();
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(menu->progressNotice.get(), notice());
  EXPECT_TRUE(notice()->activeInHierarchy());
  // Laid out under the top bar, clear of it and of the title.
  loop.RunFrame();
  const auto box = [&](const char* path) {
    const auto c = menu->transform()->Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
    return std::pair{c[0].y, c[2].y};
  };
  const auto [noticeLow, noticeHigh] = box("Progress Notice");
  EXPECT_LE(noticeHigh, box("Top Bar").first + 1e-3f);
  EXPECT_GE(noticeLow, box("Title").second - 1e-3f);
  World::Get().Reset();

  FileStore files;
  Open();
  EXPECT_FALSE(notice()->activeInHierarchy());
  World::Get().Reset();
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
  // The name is also held in a static that outlives the scene; emptying it proves that the second
  // opening reads the stored preference.
  PlayerName::myPlayerName.clear();
  Open();
  EXPECT_EQ(menu->playerName->text(), " Ann ");
  EXPECT_TRUE(NameShown());
  EXPECT_FALSE(PopupShown());
}

TEST_F(MainMenu, ReturnInTheNameFieldConfirmsAndPressingElsewhereDoesNot) {
  // A failed ASSERT returns from the test at once, so a destructor detaches the source, which
  // would otherwise leave the input system pointing at a dead local.
  struct ScriptedInput {
    ScriptedInputSource source;
    ScriptedInput() { Input::SetSource(&source); }
    ~ScriptedInput() { Input::SetSource(nullptr); }
  } input;
  ScriptedInputSource& script = input.source;
  ASSERT_NE(Open(), nullptr);
  loop.RunFrame();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the rectangle.
  const auto centre = [](const GameObject* go) {
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  };
  const Vector2 field = centre(popup->playerNameField->gameObject());
  // Scripted events are tied to frame numbers and must be queued for frames still to come: press
  // on the next, release on the one after, and a third frame to spare.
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
  // Clears whatever the earlier edit left behind, so that Return really meets an empty field.
  popup->playerNameField->SetText("");
  key(KeyCode::Return);
  EXPECT_TRUE(PopupShown());
  // The count was zero after the tap outside, so this one sound belongs to the refusal by Return.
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

// No frame runs before either check, so the panel's state has to be settled while the scene loads.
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
  // The text follows within the call that adds the money; only the pulse needs frames.
  EXPECT_EQ(counter->coinText->text(), "150");
  float peak = 0;
  int frames = 0;
  // The label may still be at rest in the first frames, so at least three run before a scale of
  // one counts as the end. The limit of 30 stops a pulse that never settles.
  while (frames < 30 && (frames < 3 || !(label->localScale() == Vector3::one()))) {
    loop.RunFrame();
    ++frames;
    peak = std::max(peak, label->localScale().x);
  }
  // The scale is sampled once a frame and can miss the exact top, hence the wide tolerance.
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  // At 60 frames a second 0.246 s is 14.8 frames, so the pulse should end on about the fifteenth.
  EXPECT_LE(frames, 17);  // 0.246 s and a frame
  EXPECT_EQ(label->localScale(), Vector3::one());

  ResourceSystem::ResourceManager::instance()->money.IncreaseResource(0.5f);
  // A fraction is shown only when there is one: 150 has no decimals, 150.5 has.
  EXPECT_EQ(counter->coinText->text(), "150.5");
}
