#include "InputFixture.h"

#include "engine/EngineState.h"
#include "engine/core/Application.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include <vector>

using namespace roll;

namespace {

/// SDL events handed out as the window does, without a window or a display.
class SdlInputTest : public InputTest {
protected:
  SdlInputTest() {
    ResetEngineState();
    Screen::SetSize(800, 600);
    Input::SetSource(&sdl);
  }
  ~SdlInputTest() override { ResetEngineState(); }

  static void Send(const SDL_Event& e) { DispatchSdlEvent(e); }

  // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
  static void SendFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  // A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch; the default
  // 0 stands for a real mouse.
  static void SendButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    Send(e);
  }
  static void SendKey(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    Send(e);
  }

  SdlInputSource sdl;
};

}  // namespace

TEST_F(SdlInputTest, FingersAreInPixelsFromTheBottomLeft) {
  // SDL's finger ids can be any number; Input hands out small ones in order of arrival, so 9001
  // becomes 0 and 42 becomes 1.
  SendFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  SendFinger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // x is 0.25 * 800 = 200 and y is (1 - 0.25) * 600 = 450.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  SendFinger(SDL_FINGERMOTION, 9001, 0.25f, 0.0f);  // toward the top of the screen
  SendFinger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The SDL y falls from 0.25 to 0, which after the flip is a rise from 450 to 600.
  EXPECT_GT(Input::GetTouch(0).deltaPosition.y, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 600));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

  // The freed number goes to the next finger.
  SendFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInputTest, MouseMadeUpFromTouchesIsDropped) {
  SendFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  SendButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  Step();
  SendFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  SendButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  SendButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID);
  Step();
  // This release comes from the finger itself, since a touch also drives the left button.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0)) << "a made-up press must not start a second stroke";
}

TEST_F(SdlInputTest, MouseButtonsAndPosition) {
  // SDL numbers the right button 3, Input numbers it 1. The X1 button has no counterpart and must
  // not show up as another button.
  SendButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
  SendButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 100, 50);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // 600 - 50 = 550.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 550, 0));

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 590;
  Send(move);
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
}

TEST_F(SdlInputTest, KeysTextAndQuit) {
  SendKey(SDL_KEYDOWN, SDL_SCANCODE_D);
  SendKey(SDL_KEYDOWN, SDL_SCANCODE_0);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "d0", sizeof(text.text.text));
  Send(text);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));
  EXPECT_EQ(Input::inputString(), "d0");

  SendKey(SDL_KEYUP, SDL_SCANCODE_D);
  SendKey(SDL_KEYDOWN, SDL_SCANCODE_D, 1);  // repeat of a key no longer held
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  // A release and a new press in one frame are spread over two, so a repeat wrongly taken as a
  // press would show only after this extra step.
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::D));

  EXPECT_FALSE(Application::quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  Step();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlInputTest, EventsWaitForTheInputPhaseAndAGoneSourceStopsListening) {
  {
    SdlInputSource other;
    // Both sources are listening, so `sdl` queues this event too, although only `other` is polled
    // here.
    SendKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    std::vector<InputEvent> seen;
    other.Poll(seen);
    EXPECT_EQ(seen.size(), 1u);
  }
  // Queued in `sdl` but not yet polled, so Input does not know of it.
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  SendKey(SDL_KEYDOWN, SDL_SCANCODE_B);  // only `sdl` listens now
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}
