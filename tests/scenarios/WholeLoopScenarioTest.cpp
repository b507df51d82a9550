// The whole loop of the game as a player plays it, drawn in a real (offscreen) window and
// clicked through with scripted input: a name, a race on the autopilot, the ranking table,
// back to the menu, the reward claimed, the settings popup, a skin bought and equipped in the
// shop, and the next race with the player's racer in the new skin. It is played in a phone's
// upright window and in a desktop's wide one; a screenshot of each screen is written to
// whole-loop/WIDTHxHEIGHT/ in the test's build folder.
#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Core/SDKInit.h"
#include "game/Progress/PlayerName.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Racers/GameMechanic.h"
#include "game/UI/FinishRace.h"
#include "game/UI/MainMenuUIController.h"
#include "game/UI/ShopController.h"
#include "game/UI/Showroom.h"
#include "game/UI/SkinCardController.h"

#include "RealScenesFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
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
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace roll;
namespace fs = std::filesystem;

namespace {

struct WindowSize {
  int width;
  int height;
};

void PrintTo(const WindowSize& w, std::ostream* out) { *out << w.width << "x" << w.height; }

class WholeLoop : public ::testing::TestWithParam<WindowSize> {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Clean();
    Prefs::DeleteAll();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa's software driver keeps blocks only its generated code refers to
#endif
    WindowSettings settings;
    settings.title = "whole loop";
    settings.width = GetParam().width;
    settings.height = GetParam().height;
    std::string error;
    window_ = Window::Open(settings, &error);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << error;
    Renderer::SetQuality(RenderQuality::Low);
    ASSERT_TRUE(Renderer::Init(*window_, &error)) << error;
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    Random::InitState(3);
    scenes_ = std::make_unique<JsonSceneSource>(ROLL_CONTENT_DIR);
    SceneManager::SetSource(scenes_.get());
    Input::SetSource(&script_);
    shots_ = fs::path(ROLL_TEST_BINARY_DIR) / "whole-loop" /
             (std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    fs::create_directories(shots_);
  }
  void TearDown() override {
    Clean();
    SceneManager::SetSource(nullptr);
    Input::SetSource(nullptr);
    Renderer::Shutdown();
    ContentLoader::Shutdown();
    Renderer::SetQuality(std::nullopt);
    window_.reset();
    Prefs::DeleteAll();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  static void Clean() { ResetGameState(); }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) { return loop_.RunUntil(done, maxFrames); }
  void Frames(int n) { loop_.RunFrames(n); }
  void Shot(const std::string& name) { EXPECT_TRUE(Renderer::Screenshot((shots_ / (name + ".png")).string())) << name; }

  // A tap on the middle of a rect as it stands on screen.
  void Tap(const RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    auto c = rect->GetWorldCorners();
    const Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    const std::int64_t next = Time::frameCount() + 1;
    script_.Press(next, at);
    script_.Release(next + 1, at);
    Frames(3);
  }
  void Tap(const std::string& path) { Tap(Rect(path)); }
  void Type(const std::string& text) {
    script_.TypeText(Time::frameCount() + 1, text);
    Frames(2);
  }
  static RectTransform* Rect(const std::string& path) { return SceneRect(path); }
  static bool Shown(int scene) { return SceneShown(scene); }
  static float Money() { return ResourceSystem::ResourceManager::instance()->money.GetResource(); }

  // From the menu's race button to the end of the race's opening, with the autopilot aboard.
  RaceManager* Race() {
    Tap("/Menu Canvas/Race Button");
    if (!RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600)) return nullptr;
    PlayerFinder* finder = PlayerFinder::instance();
    auto* mechanic = finder ? finder->GetComponent<GameMechanic>() : nullptr;
    if (!mechanic) return nullptr;
    Instantiate(*ContentLoader::Get().LoadTemplate("templates/race/autopilot.json"), mechanic->gyroscope.get());
    RaceManager* race = RaceManager::instance();
    // The opening flight at headless speed.
    Renderer::SetDrawing(false);
    const bool started = RunUntil([race] { return race->RaceStarted(); }, 60 * 30);
    Renderer::SetDrawing(true);
    return started ? race : nullptr;
  }
  // The name of the skin model that dresses the player's racer.
  static std::string PlayerSkinName() {
    PlayerFinder* finder = PlayerFinder::instance();
    Transform* visual = finder ? finder->transform()->Find("Visual") : nullptr;
    return visual && visual->childCount() > 0 ? visual->GetChild(visual->childCount() - 1)->gameObject()->name() : "";
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<JsonSceneSource> scenes_;
  ScriptedInputSource script_;
  FixedStepClock clock_;
  PlayerLoop loop_{clock_};
  fs::path shots_;
};

}  // namespace

TEST_P(WholeLoop, NameRaceRankingRewardShopAndTheNextRaceInTheNewSkin) {
  const std::string kName = "Wilhelmina Woods";
  Prefs::SetFloat("Money", 100);
  Prefs::SetInt("Is Tutorial Finished", 1);
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  Frames(20);
  Shot("01-name-popup");
  Tap("/Menu Canvas/Name Popup/Card/Field");
  // As long a name as the field takes, in wide letters: it must fit every label that shows it.
  Type(kName);
  Tap("/Menu Canvas/Name Popup/Card/OK Button");
  ASSERT_EQ(Prefs::GetString("Player Name"), kName);
  Frames(10);
  Shot("02-menu");

  // The settings popup opens over the menu and closes again.
  Tap("/Menu Canvas/Settings Button");
  Frames(40);
  Shot("03-settings");
  Tap("/Menu Canvas/Settings Popup/Panel/Close Button");
  Frames(40);
  EXPECT_FALSE(Rect("/Menu Canvas/Settings Popup")->gameObject()->activeSelf());

  // A race on the autopilot, in the starter skin.
  RaceManager* race = Race();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(PlayerSkinName(), "Skin Classic Blue");
  Frames(60);
  Shot("04-race");
  // The rest of the race at headless speed: only its screens are drawn.
  Renderer::SetDrawing(false);
  const bool finished = RunUntil([race] { return race->IsPlayerFinishRace(); }, 60 * 240);
  Renderer::SetDrawing(true);
  ASSERT_TRUE(finished) << "the player never finished";
  const int place = RaceActions::finishPosition;
  Frames(150);
  Shot("05-ranking");

  // A tap on the table: the menu, with the reward panel for the place.
  Tap("/Race HUD/Ranking Table");
  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  auto* panel = FindObjectOfType<FinishRace>();
  ASSERT_NE(panel, nullptr) << "the reward panel opens after a race";
  const float reward = panel->RewardFor(place);
  Frames(2);
  Shot("06-reward-entering");
  Frames(70);
  Shot("07-reward");
  Tap("/Menu Canvas/Finish Race Panel/Claim Button");
  Tap("/Menu Canvas/Finish Race Panel/Claim Button");  // a second, fast tap pays nothing
  EXPECT_FLOAT_EQ(Money(), 100 + reward);
  Frames(70);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Shot("08-menu-after-claim");

  // The shop: the starter skin is worn; buy and wear the cherry skin.
  Tap("/Menu Canvas/Shop Button");
  Frames(10);
  auto* shop = FindObjectOfType<ShopController>();
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->skinCards.size(), 8u);
  Shot("09-shop");
  Tap(shop->skinCards[1]->GetComponent<RectTransform>());
  Frames(12);
  Shot("10-showroom-sliding");
  Frames(40);
  ASSERT_TRUE(shop->buyButton->gameObject()->activeSelf());
  ASSERT_TRUE(shop->buyButton->IsInteractable());
  Shot("11-shop-cherry");
  Tap("/Menu Canvas/Shop Panel/Bottom/Buy Button");
  EXPECT_FLOAT_EQ(Money(), 100 + reward - 100);
  EXPECT_EQ(Prefs::GetInt("Cherry"), 1);
  ASSERT_TRUE(shop->equipButton->gameObject()->activeSelf());
  Frames(10);
  Shot("12-bought");
  Tap("/Menu Canvas/Shop Panel/Bottom/Equip Button");
  EXPECT_EQ(Prefs::GetInt("Player Skin Index"), 1);
  EXPECT_FALSE(shop->equipButton->gameObject()->activeSelf());
  Frames(10);
  Shot("13-equipped");
  Tap("/Menu Canvas/Shop Panel/Header/Back Button");
  Frames(10);
  Shot("14-menu-new-skin");

  // The next race: the player's racer wears the cherry skin.
  race = Race();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(PlayerSkinName(), "Skin Cherry");
  Frames(60);
  Shot("15-next-race");
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeLoop, ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
