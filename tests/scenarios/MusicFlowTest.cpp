// The music, the sound settings, the desktop's restart key and the gamepad's buttons through
// the real scenes, headless: the boot scene starts the menu music, which plays on through the
// menu, and the race changes it smoothly; R in a race loads the race anew; Start opens the
// settings, A presses the focused toggle, B closes the popup.
#include "game/Audio/AmbianceMusicController.h"
#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Core/SDKInit.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceManager.h"
#include "game/UI/SettingsUIController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace roll;
using AmbianceMusicSystem::AmbianceMusicController;
using Op = AudioCall::Op;

namespace {

class MusicFlow : public ::testing::Test {
protected:
  MusicFlow() {
    Clean();
    Prefs::DeleteAll();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    ContentLoader::Get().AddSearchDir(ROLL_GENERATED_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    scenes = std::make_unique<JsonSceneSource>(ROLL_CONTENT_DIR);
    SceneManager::SetSource(scenes.get());
    SocialPlatform::Use(&social);
    AudioSystem::SetBackend(&backend);
  }
  ~MusicFlow() override {
    Clean();
    SceneManager::SetSource(nullptr);
    SocialPlatform::Use(nullptr);
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
  }
  static void Clean() { ResetGameState(); }
  static int Active() { return SceneManager::GetActiveScene()->buildIndex(); }

  /// The file names of the clips the music source was told to play, in order.
  std::vector<std::string> MusicPlayed() const {
    // Keeps only the Play calls made by the music controller's own source, so other sounds do not
    // show up. The list is empty when there is no controller, and it reaches back only to the
    // backend's last Clear().
    std::vector<std::string> out;
    auto* music = AmbianceMusicController::instance();
    for (const AudioCall& c : backend.Calls(Op::Play))
      if (music && c.source == music->Source()->sourceId()) out.push_back(c.clip->file());
    return out;
  }

  std::unique_ptr<JsonSceneSource> scenes;
  LocalSocialPlatform social;
  RecordingAudioBackend backend;
  FixedStepClock clock;
  // Must stay below the clock, which it is built with.
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(MusicFlow, MenuMusicFromTheBootSceneThenTheRaceMusicFadedIn) {
  SceneManager::LoadSceneNow(0);
  // In these tests scene 2 is the main menu and scene 3 the race.
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 2; }, 600));
  auto* music = AmbianceMusicController::instance();
  ASSERT_NE(music, nullptr);
  // Being in the persistent scene is what lets the music go on when the menu replaces the boot
  // scene.
  EXPECT_EQ(music->gameObject()->scene(), World::Get().persistentScene());
  loop.RunFrames(60);
  EXPECT_EQ(MusicPlayed(), std::vector<std::string>{"audio/menu_music.ogg"}) << "once, across the menu's load";
  EXPECT_TRUE(music->Source()->isPlaying());
  EXPECT_TRUE(music->Source()->loop());
  const float volume = music->DefaultVolume();
  // A floor for the default volume: with a default near 0 the fade check below would say little.
  EXPECT_GT(volume, 0.3f);
  EXPECT_FLOAT_EQ(music->Source()->volume(), volume);

  SceneManager::LoadScene(3);
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 3; }, 600));
  loop.RunFrames(30);
  // About half a second into the race the volume must still be under the default; 200 frames later
  // the race clip must have been started, exactly once.
  EXPECT_LT(music->Source()->volume(), volume) << "fading out";
  loop.RunFrames(200);
  EXPECT_EQ(MusicPlayed(), (std::vector<std::string>{"audio/menu_music.ogg", "audio/race_music.ogg"}));

  // The opening flight, then the countdown: three beeps a second apart and "go" at the start.
  std::vector<std::pair<std::string, std::int64_t>> countdown;
  // Gives up after 2400 frames, 40 seconds at 60 frames a second, so a countdown that never comes
  // fails the size check below and does not hang the test.
  for (int f = 0; f < 60 * 40 && countdown.size() < 4; ++f) {
    // Emptied before each frame, so the calls read after it belong to that frame alone and no beep
    // is counted twice. From here on MusicPlayed() no longer knows the earlier clips.
    backend.Clear();
    loop.RunFrame();
    for (const AudioCall& c : backend.Calls(Op::PlayOneShot))
      if (c.clip->file().find("countdown") != std::string::npos) countdown.push_back({c.clip->file(), c.frame});
  }
  ASSERT_EQ(countdown.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(countdown[i].first, "audio/countdown_beep.ogg");
  EXPECT_EQ(countdown[3].first, "audio/countdown_go.ogg");
  // From the first beep to "go" is three seconds, 180 frames; 177 to 183 are accepted.
  EXPECT_NEAR(static_cast<double>(countdown[3].second - countdown[0].second), 3 * 60, 3);
  // The fade has ended by now, back at the default volume.
  EXPECT_FLOAT_EQ(music->Source()->volume(), volume);
  EXPECT_EQ(AmbianceMusicController::instance(), music);
}

TEST_F(MusicFlow, StoredSettingsAreAppliedAtEveryStart) {
  // For both settings 1 means switched off, as the volume of 0 and the mute below show. They are
  // stored before the first scene loads, so that start-up finds them.
  Prefs::SetInt("SoundSettings", 1);
  Prefs::SetInt("AmbianceMusicSettings", 1);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 2; }, 600));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  // The listener's volume must also have reached the backend, not just the engine's own state.
  EXPECT_FLOAT_EQ(backend.masterVolume(), 0);
  ASSERT_NE(AmbianceMusicController::instance(), nullptr);
  EXPECT_TRUE(AmbianceMusicController::instance()->Source()->mute());
  EXPECT_TRUE(AmbianceMusicController::instance()->Source()->isPlaying()) << "muted, not stopped";
}

TEST_F(MusicFlow, RInARaceRestartsItAsTheRestartPopupWould) {
  ScriptedInputSource script;
  Input::SetSource(&script);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(loop.RunUntil(
      [] {
        return Active() == 2 && GameSceneManager::instance() && GameSceneManager::instance()->loadsUnderWay() == 0;
      },
      900));
  script.KeyDown(Time::frameCount() + 1, KeyCode::R);  // in the menu: nothing happens
  script.KeyUp(Time::frameCount() + 2, KeyCode::R);
  loop.RunFrames(5);
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 0);

  GameSceneManager::instance()->LoadGameplayScene();
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 3 && GameSceneManager::instance()->loadsUnderWay() == 0; }, 900));
  Ref<RaceManager> first(RaceManager::instance());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->CanPlayerFinishRace());

  const auto now = Time::frameCount();
  script.KeyDown(now + 1, KeyCode::R);
  script.KeyUp(now + 2, KeyCode::R);
  script.KeyDown(now + 3, KeyCode::R);  // pressed again while loading: one load only
  script.KeyUp(now + 4, KeyCode::R);
  loop.RunFrames(2);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->CanPlayerFinishRace()) << "the abandoned race cannot be finished";
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1);
  loop.RunFrames(2);
  EXPECT_EQ(GameSceneManager::instance()->loadsUnderWay(), 1);
  ASSERT_TRUE(loop.RunUntil([] { return GameSceneManager::instance()->loadsUnderWay() == 0; }, 900));
  EXPECT_FALSE(first) << "the old race is gone";
  ASSERT_NE(RaceManager::instance(), nullptr);
  EXPECT_TRUE(RaceManager::instance()->CanPlayerFinishRace());
  EXPECT_EQ(Active(), 3);
}

TEST_F(MusicFlow, GamepadStartOpensTheSettingsAPressesTheFocusedToggleBCloses) {
  ScriptedInputSource script;
  Input::SetSource(&script);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(loop.RunUntil(
      [] {
        return Active() == 2 && GameSceneManager::instance() && GameSceneManager::instance()->loadsUnderWay() == 0;
      },
      900));
  GameSceneManager::instance()->LoadGameplayScene();
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 3 && GameSceneManager::instance()->loadsUnderWay() == 0; }, 900));

  auto press = [&](KeyCode key) {
    script.KeyDown(Time::frameCount() + 1, key);
    script.KeyUp(Time::frameCount() + 2, key);
    loop.RunFrames(2);
  };
  SettingsUIController* settings = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (auto* s : root->GetComponentsInChildren<SettingsUIController>(true)) settings = s;
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->parent->activeInHierarchy());

  press(KeyCode::GamepadStart);
  EXPECT_TRUE(settings->parent->activeInHierarchy()) << "Start opens the settings";
  loop.RunFrames(40);  // the opening animation

  Button* sound = nullptr;
  for (Button* b : settings->gameObject()->GetComponentsInChildren<Button>())
    if (b->gameObject()->name() == "Sound") sound = b;
  ASSERT_NE(sound, nullptr);
  EventSystem::SetSelectedGameObject(sound->gameObject());
  press(KeyCode::GamepadA);
  EXPECT_EQ(Prefs::GetInt("SoundSettings", -1), 1) << "A presses the focused toggle";
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);

  press(KeyCode::GamepadB);
  loop.RunFrames(40);  // the closing animation
  EXPECT_FALSE(settings->parent->activeInHierarchy()) << "B closes it";
}

TEST_F(MusicFlow, ARaceHeldInTheBackgroundGoesOnWhereItWas) {
  ScriptedInputSource script;
  Input::SetSource(&script);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(loop.RunUntil(
      [] {
        return Active() == 2 && GameSceneManager::instance() && GameSceneManager::instance()->loadsUnderWay() == 0;
      },
      900));
  GameSceneManager::instance()->LoadGameplayScene();
  ASSERT_TRUE(loop.RunUntil([] { return RaceManager::instance() && RaceManager::instance()->RaceStarted(); }, 60 * 40));
  // The player is pushed forward and is rolling when the app goes away.
  script.KeyDown(Time::frameCount() + 1, KeyCode::W);
  script.KeyUp(Time::frameCount() + 2, KeyCode::W);
  loop.RunFrames(20);
  Rigidbody* body = PlayerFinder::instance()->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vector3 position = body->position();
  const Vector3 velocity = body->velocity();
  const double raceTime = Time::timeAsDouble();
  ASSERT_GT(velocity.magnitude(), 0.1f);

  AppLifecycle::Notify(AppLifecycle::Event::EnteredBackground);
  loop.RunFrames(600);
  EXPECT_EQ(body->position(), position) << "nothing moves while held";
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), raceTime);
  EXPECT_TRUE(backend.paused()) << "the music and every sound hold";

  AppLifecycle::Notify(AppLifecycle::Event::EnteredForeground);
  EXPECT_FALSE(backend.paused());
  loop.RunFrame();
  EXPECT_NEAR(Time::timeAsDouble() - raceTime, 1.0 / 60.0, 1e-6) << "one ordinary frame later";
  EXPECT_LT((body->position() - position).magnitude(), velocity.magnitude() / 30 + 0.05f) << "no jump";
  EXPECT_TRUE(RaceManager::instance()->RaceStarted());
}

// Home as soon as the race is shown: the menu comes while the race's music change is still
// fading the menu music out, and the menu must end on its own music.
TEST_F(MusicFlow, HomeRightAfterTheRaceIsShownEndsOnTheMenuMusic) {
  ScriptedInputSource script;
  Input::SetSource(&script);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(loop.RunUntil(
      [] {
        return Active() == 2 && GameSceneManager::instance() && GameSceneManager::instance()->loadsUnderWay() == 0;
      },
      900));
  auto* music = AmbianceMusicController::instance();
  ASSERT_NE(music, nullptr);
  GameSceneManager::instance()->LoadGameplayScene();
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 3 && GameSceneManager::instance()->loadsUnderWay() == 0; }, 900));
  ASSERT_TRUE(music->RoutineWorking()) << "the race's change is under way";
  backend.Clear();
  ASSERT_TRUE(GameSceneManager::Request(GameSceneManager::kMainMenuScene));  // what Home does
  ASSERT_TRUE(loop.RunUntil([] { return Active() == 2 && GameSceneManager::instance()->loadsUnderWay() == 0; }, 900));
  loop.RunFrames(300);
  EXPECT_EQ(music->Source()->clip(), music->ClipNamed("menu"));
  EXPECT_TRUE(MusicPlayed().empty()) << "the race music never started, and the menu's was not restarted";
  EXPECT_FLOAT_EQ(music->Source()->volume(), music->DefaultVolume());
}
