// A gamepad on the screens: what its directions do in the menu, the name popup, a race and a
// popup over the race, with a pad faked through SDL's controller events.
#include "MenuScene.h"

#include "game/Race/RaceManager.h"
#include "game/UI/GamepadShortcuts.h"
#include "game/UI/RestartUIController.h"
#include "game/UI/SettingsUIController.h"

#include "engine/core/Transform.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/SdlEvents.h"
#include "engine/ui/Button.h"

#include <SDL.h>

using namespace roll;

namespace {

class Gamepad : public MenuScene {
protected:
  Gamepad() { Input::SetSource(&pad); }
  /// The boot scene's gamepad service, beside the scene loaded last.
  static void AddShortcuts() { GameObject::Create("Gamepad")->AddComponent<GamepadShortcuts>(); }
  ~Gamepad() override { Input::SetSource(nullptr); }

  /// One press of a pad button, let go two frames later.
  void Press(Uint8 button) {
    Send(SDL_CONTROLLERBUTTONDOWN, button);
    loop.RunFrames(2);
    Send(SDL_CONTROLLERBUTTONUP, button);
    loop.RunFrames(1);
  }
  static void Send(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    DispatchSdlEvent(e);
  }
  static std::string Selected() {
    GameObject* go = EventSystem::currentSelectedGameObject();
    return go && EventSystem::selectionShown() ? go->name() : "none";
  }

  SdlInputSource pad;
};

constexpr Uint8 kUp = SDL_CONTROLLER_BUTTON_DPAD_UP, kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kA = SDL_CONTROLLER_BUTTON_A, kB = SDL_CONTROLLER_BUTTON_B;

}  // namespace

TEST_F(Gamepad, TheFirstRunNamePopupKeepsThePadInsideItself) {
  Open();
  AddShortcuts();
  Seconds(1);  // the popup's opening
  EXPECT_EQ(Input::directionMode(), DirectionMode::Navigate);
  Press(kDown);
  EXPECT_EQ(Selected(), "Field") << "the topmost control of the popup";
  for (Uint8 b : {kDown, kDown, kRight, kDown}) Press(b);
  EXPECT_EQ(Selected(), "OK Button") << "never the menu behind the popup";
  Press(kUp);
  EXPECT_EQ(Selected(), "Field");
}

TEST_F(Gamepad, TheMenuIsPlayedWithThePadAndAPopupGivesTheSelectionBack) {
  Prefs::SetString("Player Name", "Ann");
  Open();
  AddShortcuts();
  loop.RunFrames(2);
  Press(kDown);
  EXPECT_EQ(Selected(), "Shop Button") << "top row, from the left";
  Press(kDown);
  EXPECT_EQ(Selected(), "Race Button");
  Press(kUp);
  Press(kRight);
  EXPECT_EQ(Selected(), "Settings Button");

  SettingsUIController* settings = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (auto* s : root->GetComponentsInChildren<SettingsUIController>(true)) settings = s;
  ASSERT_NE(settings, nullptr);
  Press(kA);
  EXPECT_TRUE(settings->parent->activeInHierarchy()) << "A clicked the selected button";
  Seconds(1);
  EXPECT_EQ(Selected(), "Sound") << "the opened popup takes the selection";
  Press(kDown);
  EXPECT_EQ(Selected(), "Music");
  Press(kB);
  Seconds(1);
  EXPECT_FALSE(settings->parent->activeInHierarchy());
  EXPECT_EQ(Selected(), "Settings Button") << "back where it was";
}

TEST_F(Gamepad, InARaceThePadSteersUntilAPopupOpens) {
  // The race scene on its own: the HUD's buttons are there, and so is the race manager.
  ContentLoader::Get().LoadSceneFile("scenes/race.json");
  Physics::LoadCollisionMatrix();
  AddShortcuts();
  loop.RunFrames(2);
  ASSERT_NE(RaceManager::instance(), nullptr);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Steer) << "the opening flight and countdown steer";
  Send(SDL_CONTROLLERBUTTONDOWN, kRight);
  loop.RunFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D)) << "the pad presses the steering key";
  Send(SDL_CONTROLLERBUTTONUP, kRight);
  loop.RunFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  Press(kDown);
  Press(kA);
  EXPECT_EQ(Selected(), "none") << "the HUD's buttons are not taken while steering";

  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Navigate) << "the settings popup is open";
  Seconds(1);
  Press(kDown);
  EXPECT_EQ(Selected(), "Sound");
  Send(SDL_CONTROLLERBUTTONDOWN, kDown);
  loop.RunFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::S)) << "and nothing steers";
  Send(SDL_CONTROLLERBUTTONUP, kDown);
  Press(kB);
  Seconds(1);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Steer);
  EXPECT_EQ(Selected(), "none") << "no selection is shown over the race";

  // Back asks about a restart, and the pad then chooses in that popup.
  Press(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Navigate) << "the restart popup is open";
  Seconds(1);
  Press(kRight);
  EXPECT_EQ(Selected(), "No Button");
  Press(kRight);
  EXPECT_EQ(Selected(), "Restart Button");
  Press(SDL_CONTROLLER_BUTTON_BACK);
  Seconds(1);
  EXPECT_EQ(Input::directionMode(), DirectionMode::Steer) << "Back again closed it";
}

// The pad's popup buttons keep the popups' rule that their controls react only once the popup
// stands fully open or fully closed: pressed during the opening they do not close it, and
// pressed during the closing they do not snap the body back to full size.
TEST_F(Gamepad, PopupButtonsDoNothingWhileThePopupAnimates) {
  ContentLoader::Get().LoadSceneFile("scenes/race.json");
  Physics::LoadCollisionMatrix();
  AddShortcuts();
  loop.RunFrames(2);
  AnimatedPopup* settings = nullptr;
  AnimatedPopup* restart = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
    for (auto* s : root->GetComponentsInChildren<SettingsUIController>(true)) settings = s;
    for (auto* r : root->GetComponentsInChildren<RestartUIController>(true)) restart = r;
  }
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(restart, nullptr);
  const Uint8 kStart = SDL_CONTROLLER_BUTTON_START, kBack = SDL_CONTROLLER_BUTTON_BACK;
  struct Case {
    const char* what;
    AnimatedPopup* popup;
    Uint8 toggle;  // opens and closes it
    Uint8 during;  // pressed while it animates
  };
  const Case cases[] = {{"Start on the settings", settings, kStart, kStart},
                        {"B on the settings", settings, kStart, kB},
                        {"Back on the restart popup", restart, kBack, kBack},
                        {"B on the restart popup", restart, kBack, kB}};
  for (const Case& c : cases) {
    ASSERT_FALSE(c.popup->parent->activeInHierarchy()) << c.what;
    Press(c.toggle);
    loop.RunFrames(7);  // 10 frames into the 30 of the opening
    Press(c.during);
    Seconds(1);
    EXPECT_TRUE(c.popup->parent->activeInHierarchy()) << c.what << ": the opening went on";
    EXPECT_FLOAT_EQ(c.popup->panel->localScale().x, 1) << c.what;

    Press(c.toggle);
    loop.RunFrames(23);  // 26 frames into the 30 of the closing: the body is well below full size
    const float shrunk = c.popup->panel->localScale().x;
    ASSERT_LT(shrunk, 0.7f) << c.what;
    Press(c.during);
    EXPECT_LT(c.popup->panel->localScale().x, shrunk) << c.what << ": the body shrinks on";
    Seconds(1);
    EXPECT_FALSE(c.popup->parent->activeInHierarchy()) << c.what << ": closed";
  }
}
