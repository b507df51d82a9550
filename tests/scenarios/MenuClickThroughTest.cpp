// The game as a player starts it, drawn in a real (offscreen) window and clicked through with
// scripted input: start-up → loading screen → main menu with the name popup → a refused blank
// name → a name → race → back to the menu. A screenshot of each screen is written to
// menu-click-through/ in the test's build folder.
#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"
#include "game/Core/SDKInit.h"
#include "game/Progress/PlayerName.h"
#include "game/Race/RaceActions.h"
#include "game/UI/MainMenuUIController.h"
#include "game/UI/PopupNameUIController.h"
#include "game/UI/ShopController.h"
#include "game/UI/SkinCardController.h"

#include "RealScenesFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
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
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace roll;
namespace fs = std::filesystem;

namespace {

class MenuClickThrough : public ::testing::Test {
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
    settings.title = "menu click-through";
    std::string error;
    window_ = Window::Open(settings, &error);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << error;
    ASSERT_TRUE(Renderer::Init(*window_, &error)) << error;
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    Random::InitState(7);
    scenes_ = std::make_unique<JsonSceneSource>(ROLL_CONTENT_DIR);
    SceneManager::SetSource(scenes_.get());
    Input::SetSource(&script_);
    shots_ = fs::path(ROLL_TEST_BINARY_DIR) / "menu-click-through";
    fs::create_directories(shots_);
  }
  void TearDown() override {
    Clean();
    SceneManager::SetSource(nullptr);
    Input::SetSource(nullptr);
    // The renderer's caches know the assets (fonts, sprites): it goes before they do.
    Renderer::Shutdown();
    window_.reset();
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  static void Clean() { ResetGameState(); }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) { return loop_.RunUntil(done, maxFrames); }
  void Frames(int n) { loop_.RunFrames(n); }
  void Shot(const std::string& name) { EXPECT_TRUE(Renderer::Screenshot((shots_ / (name + ".png")).string())) << name; }

  // A tap on the middle of a rect as it stands on screen: pressed in the next frame, released
  // in the one after, then a frame for the click to be handled.
  void Tap(const RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    auto c = rect->GetWorldCorners();
    const Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    const std::int64_t next = Time::frameCount() + 1;
    script_.Press(next, at);
    script_.Release(next + 1, at);
    Frames(3);
  }
  void Type(const std::string& text) {
    script_.TypeText(Time::frameCount() + 1, text);
    Frames(2);
  }

  static RectTransform* Rect(const std::string& path) { return SceneRect(path); }
  static bool Shown(int scene) { return SceneShown(scene); }

  std::unique_ptr<Window> window_;
  std::unique_ptr<JsonSceneSource> scenes_;
  ScriptedInputSource script_;
  FixedStepClock clock_;
  PlayerLoop loop_{clock_};
  fs::path shots_;
};

}  // namespace

TEST_F(MenuClickThrough, StartUpMenuNamePopupRaceAndBack) {
  SceneManager::LoadSceneNow(0);
  ASSERT_TRUE(
      RunUntil([] { return GameSceneManager::instance() && GameSceneManager::instance()->canvas->activeSelf(); }, 10));
  Frames(12);
  Shot("1-loading");

  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 300));
  Frames(2);
  auto* menu = FindObjectOfType<MainMenuUIController>();
  ASSERT_NE(menu, nullptr);
  PopupNameUIController* popup = menu->popupNameUI.get();
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu->playerLevel->text(), "Level: 1");
  Shot("2-menu-name-popup");

  // OK on an empty field: refused, the error line shows.
  Tap(Rect("/Menu Canvas/Name Popup/Card/OK Button"));
  Frames(10);
  EXPECT_TRUE(popup->errorMessageText->gameObject()->activeSelf());
  Shot("3-name-refused");

  // Tapping the field hides the line; a name with spaces around it is kept as typed.
  Tap(Rect("/Menu Canvas/Name Popup/Card/Field"));
  EXPECT_FALSE(popup->errorMessageText->gameObject()->activeSelf());
  Type(" Ann ");
  Shot("4-name-typed");
  Tap(Rect("/Menu Canvas/Name Popup/Card/OK Button"));
  EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(Prefs::GetString("Player Name"), " Ann ");
  EXPECT_EQ(menu->playerName->text(), " Ann ");
  Frames(30);
  Shot("5-menu");

  // The race button: loading screen, the race scene, its opening.
  Tap(Rect("/Menu Canvas/Race Button"));
  Frames(8);
  Shot("6-loading-race");
  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 300));
  Frames(60);
  Shot("7-race");

  // Home: back in the menu, the name shows and the popup stays closed.
  Tap(Rect("/Race HUD/Home Button"));
  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 300));
  Frames(20);
  menu = FindObjectOfType<MainMenuUIController>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->popupNameUI->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu->playerName->text(), " Ann ");
  Shot("8-back-in-menu");
}

// The screens around a race as a player who wears a bought skin meets them: the reward panel of
// a win, then the shop with owned, equipped and priced skins, a purchase and a tap on a skin the
// coins do not reach. The screenshots are for looking at; the checks are what they must show.
TEST_F(MenuClickThrough, RewardPanelAndShop) {
  Prefs::SetString("Player Name", "Ann");
  Prefs::SetInt("Is Tutorial Finished", 1);
  Prefs::SetFloat("Money", 160);
  Prefs::SetInt("Cherry", 1);
  Prefs::SetInt("Player Skin Index", 1);
  RaceActions::isFinishRace = true;
  RaceActions::finishPosition = 0;
  SceneManager::LoadSceneNow(1);
  ASSERT_TRUE(RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 300));
  Frames(75);
  Shot("reward-win");
  Tap(Rect("/Menu Canvas/Finish Race Panel/Claim Button"));
  Frames(90);
  EXPECT_FALSE(RaceActions::isFinishRace);
  Shot("reward-claimed");

  Tap(Rect("/Menu Canvas/Shop Button"));
  Frames(30);
  Shot("shop-open");
  auto* shop = FindObjectOfType<ShopController>();
  ASSERT_NE(shop, nullptr);
  auto card = [shop](int skin) {
    return shop->skinCards[static_cast<std::size_t>(skin)]->GetComponent<RectTransform>();
  };
  Tap(card(2));  // 150 of the 260 coins
  Frames(40);
  Shot("shop-affordable");
  Tap(Rect("/Menu Canvas/Shop Panel/Bottom/Buy Button"));
  EXPECT_TRUE(shop->skinCards[2]->ownedMark->activeSelf());
  Frames(10);
  Shot("shop-purchase-burst");
  Frames(60);
  Tap(card(6));  // 500: out of reach
  Frames(40);
  Shot("shop-short");
  Tap(Rect("/Menu Canvas/Shop Panel/Bottom/Buy Button"));
  Frames(3);
  Shot("shop-short-tapped");
  EXPECT_FALSE(shop->skinCards[6]->ownedMark->activeSelf());
}
