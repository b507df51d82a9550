#include "game/Core/DebugFunction.h"
#include "game/Core/GameManager.h"
#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Core/SDKInit.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/platform/social/SocialPlatform.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace roll;

namespace {

// An SDK that records its calls; `failing` takes the init without ever becoming initialised.
class FakeSdk final : public SocialPlatform {
public:
  std::vector<std::string> calls;
  bool failing = false;
  bool initialized = false;
  bool IsInitialized() const override { return initialized; }
  void Init(const std::string& appId, const std::string& locale) override {
    calls.push_back("Init " + appId + " " + locale);
    initialized = !failing;
  }
  void ActivateApp() override { calls.push_back("ActivateApp"); }
};

// Which scene an object of each scene's marker came from.
class SceneMark : public Component {
public:
  int index = -1;
};

// Build indices: 0 launch (SDKInit), 1 boot (loader with its loading screen, frame-rate
// manager), 2 menu, 3 race. Each scene also holds a marker.
class GameScenes : public SceneSource {
public:
  AnimatorController* loading = nullptr;
  SocialSettings* settings = nullptr;
  // Build order is kept apart from the active scene, so a test can see that a scene has not even
  // been built yet.
  std::vector<int> built;

  int sceneCount() const override { return 4; }
  std::string NameOf(int i) const override { return "scene" + std::to_string(i); }
  std::string PathOf(int i) const override { return NameOf(i); }
  void Build(Scene&, int i) override {
    built.push_back(i);
    GameObject::Create("Mark" + std::to_string(i))->AddComponent<SceneMark>()->index = i;
    if (i == 0) {
      auto* go = GameObject::Create("SDK");
      // The object is inactive while it is put together, because on an active one Awake would run
      // inside AddComponent, before settings is assigned. SetActive(true) then wakes the finished
      // component.
      go->SetActive(false);
      go->AddComponent<SDKInit>()->settings = settings;
      go->SetActive(true);
    } else if (i == 1) {
      auto* go = GameObject::Create("Loader");
      go->SetActive(false);
      auto* canvas = GameObject::Create("Canvas", go->transform());
      canvas->SetActive(false);
      auto* animator = canvas->AddComponent<Animator>();
      animator->controller = loading;
      auto* holder = GameObject::Create("PlaceHolder", go->transform());
      holder->SetActive(false);
      auto* loader = go->AddComponent<GameSceneManager>();
      loader->canvas = canvas;
      loader->placeHolder = holder;
      loader->loadingScreenAnimator = animator;
      go->SetActive(true);
      GameObject::Create("Frames")->AddComponent<GameManager>();
    }
  }
};

AnimatorState State(std::string name, float length) {
  AnimatorState s;
  s.name = std::move(name);
  s.length = length;
  return s;
}

class StartupTest : public ::testing::Test {
protected:
  StartupTest() {
    Clean();
    // Entry 0.5 s, exit 0.25 s: 30 and 15 frames at 1/60 s.
    loading.states = {State("Enter", 0.5f), State("Exit", 0.25f)};
    loading.triggers = {"OnExit"};
    AnimatorTransition t;
    t.from = "Enter";
    t.to = "Exit";
    t.trigger = "OnExit";
    loading.transitions = {t};
    std::string reason;
    EXPECT_TRUE(loading.Validate(reason)) << reason;
    settings.appId = "123456789012345";
    scenes.loading = &loading;
    scenes.settings = &settings;
    SceneManager::SetSource(&scenes);
    SocialPlatform::Use(&sdk);
  }
  ~StartupTest() override {
    Clean();
    SocialPlatform::Use(nullptr);
  }
  static void Clean() {
    ResetGameState();
    Input::SetSource(nullptr);
  }
  static int ActiveIndex() { return SceneManager::GetActiveScene()->buildIndex(); }

  AnimatorController loading;
  SocialSettings settings;
  GameScenes scenes;
  FakeSdk sdk;
  FixedStepClock clock;
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(StartupTest, LaunchInitialisesTheSdkThenBootsTwoFramesLaterAndTheMenuFollows) {
  SceneManager::LoadSceneNow(0);
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init 123456789012345 en_US"}));
  ASSERT_NE(SDKInit::instance.get(), nullptr);

  // Frame 1: Start begins the routine, which waits a frame; frame 2 waits one more; the load
  // asked for in frame 3 replaces the launch scene at that frame's end.
  loop.RunFrames(2);
  EXPECT_EQ(ActiveIndex(), 0);
  loop.RunFrame();
  EXPECT_EQ(ActiveIndex(), 1);
  EXPECT_NE(SDKInit::instance.get(), nullptr);  // survives the load

  // The frame-rate manager has set its wishes.
  EXPECT_EQ(Application::vSyncCount(), 0);
  EXPECT_EQ(Application::targetFrameRate(), 60);

  ASSERT_TRUE(loop.RunUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 2; }, 200));
  EXPECT_EQ(sdk.calls.size(), 1u);  // nothing more of the SDK
}

TEST_F(StartupTest, AFailingSdkChangesNothingOfTheLaunch) {
  sdk.failing = true;
  SceneManager::LoadSceneNow(0);
  // The same three frames as with a working SDK: the launch does not wait for a successful init.
  loop.RunFrames(3);
  EXPECT_EQ(ActiveIndex(), 1);
  EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(StartupTest, ASecondLaunchComponentReportsActivationAndRemovesItself) {
  SceneManager::LoadSceneNow(0);
  SDKInit* first = SDKInit::instance.get();
  GameObject* again = GameObject::Create("SDK again");
  again->SetActive(false);
  again->AddComponent<SDKInit>()->settings = &settings;
  Ref<GameObject> againRef(again);
  // Activation is reported inside this call, but the object is only gone once a frame has run, so
  // the Ref is tested after RunFrame.
  again->SetActive(true);
  EXPECT_EQ(sdk.calls.back(), "ActivateApp");
  EXPECT_EQ(SDKInit::instance.get(), first);
  loop.RunFrame();
  EXPECT_FALSE(againRef);
}

TEST_F(StartupTest, BootLoadingRoutineRunsInOrder) {
  SceneManager::LoadSceneNow(1);
  GameSceneManager* loader = GameSceneManager::instance();
  ASSERT_NE(loader, nullptr);
  Animator* animator = loader->loadingScreenAnimator.get();
  // At once: the place holder and the loading screen are up, the entry animation begins.
  EXPECT_TRUE(loader->placeHolder->activeSelf());
  EXPECT_TRUE(loader->canvas->activeSelf());
  EXPECT_TRUE(scenes.built == std::vector<int>{1});

  // The menu is not asked for until the entry has played through once (30 frames).
  int frame = 0;
  // Stops in the first frame whose normalised time is above 1. The time is tested again inside
  // because that frame may already ask for the menu, so the built count is checked only for the
  // frames before it. 0.5 s at 1/60 s a frame gives the 30 expected below.
  while (animator->GetNormalizedTime() <= 1 && frame < 100) {
    loop.RunFrame();
    ++frame;
    if (animator->GetNormalizedTime() <= 1) {
      EXPECT_EQ(scenes.built.size(), 1u) << "frame " << frame;
    }
  }
  EXPECT_GE(frame, 30);
  EXPECT_TRUE(animator->IsInState("Enter"));

  // The load: built, then active; then the place holder goes and the exit begins.
  ASSERT_TRUE(loop.RunUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 2; }, 20));
  EXPECT_TRUE(loader->placeHolder->activeSelf());  // tested by the routine at the next frame
  EXPECT_TRUE(loader->canvas->activeSelf());
  loop.RunFrame();
  EXPECT_FALSE(loader->placeHolder->activeSelf());
  EXPECT_TRUE(loader->canvas->activeSelf());
  EXPECT_TRUE(animator->IsInState("Exit"));

  // The exit plays through once (15 frames), then the loading screen is removed.
  frame = 0;
  while (loader->canvas->activeSelf() && frame < 100) {
    loop.RunFrame();
    ++frame;
  }
  // 0.25 s is 15 frames; the upper bound leaves a few for the routine to notice the end and hide
  // the canvas.
  EXPECT_GE(frame, 15);
  EXPECT_LT(frame, 20);
  EXPECT_EQ(loader->loadsUnderWay(), 0);
  EXPECT_EQ(loader, GameSceneManager::instance());
}

TEST_F(StartupTest, RaceLoadKeepsTheOldSceneRunningBehindTheScreenAndThePersistentObjects) {
  SceneManager::LoadSceneNow(1);
  GameSceneManager* loader = GameSceneManager::instance();
  GameManager* frames = GameManager::instance();
  // The hidden canvas marks the end of a load, so the test waits for it; the limit of 200 frames
  // turns a stuck load into a failure.
  ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 200));
  EXPECT_EQ(loader->GetCurrentSceneIndex(), 2);

  loader->LoadGameplayScene();
  EXPECT_TRUE(loader->canvas->activeSelf());
  EXPECT_FALSE(loader->placeHolder->activeSelf());  // only for the first load
  // Ten of the entry's 30 frames, so the screen is still coming in and the menu must not have been
  // replaced.
  loop.RunFrames(10);
  EXPECT_EQ(loader->GetCurrentSceneIndex(), 2);  // the menu runs on behind the entry
  ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 200));
  EXPECT_EQ(loader->GetCurrentSceneIndex(), 3);
  EXPECT_EQ(GameSceneManager::instance(), loader);
  EXPECT_EQ(GameManager::instance(), frames);

  // Restart: the race is loaded afresh.
  Ref<SceneMark> oldRace(FindObjectOfType<SceneMark>());
  ASSERT_EQ(oldRace->index, 3);
  loader->LoadGameplayScene();
  ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 200));
  EXPECT_FALSE(oldRace);
  EXPECT_EQ(loader->GetCurrentSceneIndex(), 3);
}

TEST_F(StartupTest, LoadingScreenWithoutAnExitStateStaysUp) {
  // The trigger still leads out of Enter, but to a state that is not called Exit. The change comes
  // before scene 1 is loaded and its animator is given the controller.
  loading.states = {State("Enter", 0.5f), State("Gone", 0.25f)};
  loading.transitions[0].to = "Gone";
  std::string reason;
  ASSERT_TRUE(loading.Validate(reason)) << reason;
  SceneManager::LoadSceneNow(1);
  GameSceneManager* loader = GameSceneManager::instance();
  // Entry and exit together take 45 frames, so after 150 the screen is not merely late.
  loop.RunFrames(150);
  EXPECT_EQ(loader->GetCurrentSceneIndex(), 2);
  EXPECT_TRUE(loader->canvas->activeSelf());
}

TEST_F(StartupTest, EscapeQuitsAndGameManagerSwitchesTime) {
  ScriptedInputSource script;
  // The key goes down in frame 3: two frames pass without a quit, the third requests it.
  script.KeyDown(3, KeyCode::Escape);
  Input::SetSource(&script);
  GameObject::Create("Debug")->AddComponent<DebugFunction>();
  loop.RunFrames(2);
  EXPECT_FALSE(Application::quitRequested());
  loop.RunFrame();
  EXPECT_TRUE(Application::quitRequested());

  auto* gm = GameObject::Create("GM")->AddComponent<GameManager>();
  gm->StopGame();
  EXPECT_EQ(Time::timeScale(), 0);
  gm->StartGame();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(LocalSocialPlatform, LogsCallsAndCountsActivationsInTheStore) {
  Prefs::Use(nullptr);
  Prefs::DeleteAll();
  LocalSocialPlatform sdk([] {
    const int count = Prefs::GetInt(LocalSocialPlatform::kActivationsKey, 0) + 1;
    Prefs::SetInt(LocalSocialPlatform::kActivationsKey, count);
    return count;
  });
  sdk.Init("", "en_US");
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.Init("123456789012345", "en_US");
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.locale(), "en_US");
  sdk.ActivateApp();
  sdk.ActivateApp();
  EXPECT_EQ(Prefs::GetInt(LocalSocialPlatform::kActivationsKey), 2);
  LocalSocialPlatform inMemory;  // without a counter the store is left alone
  inMemory.ActivateApp();
  EXPECT_EQ(Prefs::GetInt(LocalSocialPlatform::kActivationsKey), 2);
  Prefs::DeleteAll();
}

TEST(SocialSettings, AppIdMustBeFifteenDigits) {
  struct Case {
    const char* id;
    bool ok;
  } cases[] = {{"123456789012345", true},
               {"12345678901234", false},
               {"1234567890123456", false},
               {"12345678901234a", false},
               {"", false}};
  for (const Case& c : cases) {
    SocialSettings s;
    s.appId = c.id;
    std::string reason;
    EXPECT_EQ(s.Validate(reason), c.ok) << c.id;
  }
}

TEST_F(StartupTest, ALoadOfASceneTheBuildLacksShowsTheScreenAndChangesNothing) {
  SceneManager::LoadSceneNow(1);
  GameSceneManager* loader = GameSceneManager::instance();
  ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 200));
  // The build has indices 0 to 3, so these lie just below, just past the end and far beyond. Each
  // request still brings the screen up and down again, while the menu, scene 2, stays active.
  for (int index : {-1, 4, 1000}) {
    loader->LoadSceneByIndex(index);
    EXPECT_TRUE(loader->canvas->activeSelf());
    ASSERT_TRUE(loop.RunUntil([loader] { return !loader->canvas->activeSelf(); }, 200)) << index;
    EXPECT_EQ(loader->GetCurrentSceneIndex(), 2) << index;
  }
}

// Direct load calls (scene events can wire them) a few frames apart, at each stage of the first
// load: the loading screen goes away on the newer scene and the loader takes requests again.
TEST_F(StartupTest, TwoDirectLoadsAFewFramesApartEndOnTheNewerAndLeaveTheLoaderFree) {
  SceneManager::LoadSceneNow(1);
  GameSceneManager* loader = GameSceneManager::instance();
  Animator* animator = loader->loadingScreenAnimator.get();
  ASSERT_TRUE(loop.RunUntil([loader] { return loader->loadsUnderWay() == 0; }, 200));
  struct Case {
    const char* when;
    std::function<bool()> reached;
  };
  const Case cases[] = {
      {"three frames into the entry", [n = 0]() mutable { return ++n > 3; }},
      {"while the scene loads", [] { return SceneManager::loadPending(); }},
      {"during the exit", [animator] { return animator->IsInState("Exit"); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(loader->GetCurrentSceneIndex(), 2);
    loader->LoadGameplayScene();
    ASSERT_TRUE(loop.RunUntil(c.reached, 200)) << c.when;
    loader->LoadMainMenu();
    ASSERT_TRUE(loop.RunUntil([loader] { return loader->loadsUnderWay() == 0; }, 400)) << c.when << ": wedged";
    EXPECT_FALSE(loader->canvas->activeSelf()) << c.when;
    EXPECT_EQ(loader->GetCurrentSceneIndex(), 2) << c.when << ": the newer scene is shown";

    ASSERT_TRUE(GameSceneManager::Request(3)) << c.when << ": the loader takes requests again";
    ASSERT_TRUE(loop.RunUntil([loader] { return loader->loadsUnderWay() == 0; }, 400)) << c.when;
    EXPECT_EQ(loader->GetCurrentSceneIndex(), 3) << c.when;
    loader->LoadSceneByIndex(2);
    ASSERT_TRUE(loop.RunUntil([loader] { return loader->loadsUnderWay() == 0; }, 400)) << c.when;
  }
}
