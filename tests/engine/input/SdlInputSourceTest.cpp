#include "InputFixture.h"

#include "engine/core/Application.h"
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <vector>

using namespace roll;

namespace {

/// SDL with only its event queue: events are pushed by the test, no window or display.
class SdlInputTest : public InputTest {
protected:
  SdlInputTest() {
    ok = SDL_Init(SDL_INIT_EVENTS) == 0;
    Application::Reset();
    Screen::SetSize(800, 600);
    Input::SetSource(&sdl);
  }
  ~SdlInputTest() override {
    Application::Reset();
    SDL_Quit();
  }

  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void PushButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    SDL_PushEvent(&e);
  }
  static void PushKey(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }

  bool ok = false;
  SdlInputSource sdl{nullptr};
};

}  // namespace

TEST_F(SdlInputTest, FingersAreInPixelsFromTheBottomLeft) {
  ASSERT_TRUE(ok) << SDL_GetError();
  PushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  PushFinger(SDL_FINGERMOTION, 9001, 0.25f, 0.0f);  // toward the top of the screen
  PushFinger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_GT(Input::GetTouch(0).deltaPosition.y, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 600));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

  // The freed number goes to the next finger.
  PushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInputTest, MouseMadeUpFromTouchesIsDropped) {
  ASSERT_TRUE(ok) << SDL_GetError();
  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  Step();
  PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0)) << "a made-up press must not start a second stroke";
}

TEST_F(SdlInputTest, MouseButtonsAndPosition) {
  ASSERT_TRUE(ok) << SDL_GetError();
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 100, 50);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 590;
  SDL_PushEvent(&move);
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
}

TEST_F(SdlInputTest, KeysTextAndQuit) {
  ASSERT_TRUE(ok) << SDL_GetError();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_0);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "d0", sizeof(text.text.text));
  SDL_PushEvent(&text);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));
  EXPECT_EQ(Input::inputString(), "d0");

  PushKey(SDL_KEYUP, SDL_SCANCODE_D);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_D, 1);  // repeat of a key no longer held
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::D));

  EXPECT_FALSE(Application::quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Step();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlInputTest, OtherEventsGoToTheHandler) {
  ASSERT_TRUE(ok) << SDL_GetError();
  std::vector<Uint32> seen;
  sdl.SetUnhandledEventHandler([&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  Step();
  EXPECT_EQ(seen, std::vector<Uint32>{SDL_APP_WILLENTERBACKGROUND});
}
