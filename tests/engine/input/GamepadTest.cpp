#include "InputFixture.h"

#include "engine/input/InputScriptError.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace roll;

namespace {

// This order fixes the letters in Down() and Held(): up and right together read "WD", never "DW".
const KeyCode kSteering[] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};

// Joins the names of the steering keys that went down in this frame, so one comparison also proves
// that no other steering key did.
std::string Down() {
  std::string out;
  for (KeyCode k : kSteering)
    if (Input::GetKeyDown(k)) out += KeyCodeName(k);
  return out;
}

// Like Down(), but for keys that are held, whichever frame they were pressed in.
std::string Held() {
  std::string out;
  for (KeyCode k : kSteering)
    if (Input::GetKey(k)) out += KeyCodeName(k);
  return out;
}

}  // namespace

// Where a flick from the middle points, and the keys it presses.
TEST_F(InputTest, AStickFlickPressesTheKeysOfItsDirectionForOneFrame) {
  struct Case {
    float x, y;
    const char* keys;
  };
  const Case cases[] = {
      {0.9f, 0.05f, "D"}, {-0.8f, 0.2f, "A"},    {0.1f, 0.95f, "W"}, {-0.05f, -0.7f, "S"},
      {0.6f, 0.6f, "WD"}, {-0.5f, -0.55f, "AS"}, {0.5f, 0.1f, ""},  // not far enough: no flick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Clean();
    Input::SetSource(&script);
    script.MoveStick(2, {c.x / 2, c.y / 2});
    script.MoveStick(3, {c.x, c.y});
    Step(2);
    EXPECT_EQ(Down(), "");
    Step();
    EXPECT_EQ(Down(), c.keys);
    EXPECT_EQ(Held(), c.keys);
    EXPECT_NEAR(Input::stickFlick().magnitude(), *c.keys ? 1.0f : 0.0f, 1e-5f) << "the flick's direction, for strokes";
    Step();
    EXPECT_EQ(Input::stickFlick().magnitude(), 0.0f);
    EXPECT_EQ(Down(), "");
    EXPECT_EQ(Held(), "") << "released the next frame";
    EXPECT_FLOAT_EQ(Input::stick().x, c.x);
  }
}

TEST_F(InputTest, AStickHeldOutFlicksOnceUntilItComesBackToTheMiddle) {
  script.MoveStick(1, {0.9f, 0});
  // A slight wobble, with y going through 0, 0.02 and 0.04, must not count as new flicks.
  for (int f = 2; f < 20; ++f) script.MoveStick(f, {0.95f, 0.02f * static_cast<float>(f % 3)});
  script.MoveStick(20, {0.4f, 0});  // not back far enough
  script.MoveStick(21, {0.9f, 0});
  script.MoveStick(22, {0.1f, 0.1f});
  script.MoveStick(23, {0, 0.9f});
  int flicks = 0;
  std::string last;
  for (int f = 1; f <= 24; ++f) {
    Step();
    if (!Down().empty()) {
      ++flicks;
      last = Down();
    }
  }
  // Frame 1 flicks right. Coming back to 0.4 on frame 20 does not re-arm the stick, so frame 21
  // adds nothing; (0.1, 0.1) on frame 22 does, and frame 23 flicks up.
  EXPECT_EQ(flicks, 2);
  EXPECT_EQ(last, "W");
}

TEST_F(InputTest, StickAndGamepadButtonsComeFromTheScript) {
  // Each script line is a frame number, a command and its arguments.
  script.LoadScript("2 stick 0.9 0\n3 key_down GamepadA\n4 key_up GamepadA\n");
  Step(2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));
  // In turn: a value out of range, a missing axis, something that is not a number, and one value
  // too many.
  for (const char* bad : {"1 stick 2 0", "1 stick 0.5", "1 stick nan 0", "1 stick 0 0 0"}) {
    ScriptedInputSource s;
    EXPECT_THROW(s.LoadScript(bad), InputScriptError) << bad;
  }
}

namespace {

/// Controller events handed out as the window does.
class SdlGamepadTest : public InputTest {
protected:
  // Replaces the script as the source, so only dispatched SDL events reach Input here.
  SdlGamepadTest() { Input::SetSource(&sdl); }

  static void Axis(Uint8 axis, Sint16 value) {
    // Zeroing the event leaves the fields not set below, the device id among them, at 0.
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    DispatchSdlEvent(e);
  }
  static void Button(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    DispatchSdlEvent(e);
  }

  SdlInputSource sdl;
};

}  // namespace

TEST_F(SdlGamepadTest, TheLeftStickSteersWithYUpAndButtonsAreKeys) {
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
  Step();
  EXPECT_EQ(Down(), "W");
  // The negative end of the axis is one larger than the positive, 32768 against 32767, yet the
  // result must be 1 and not slightly more.
  EXPECT_FLOAT_EQ(Input::stick().y, 1);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick does not steer
  Step();
  EXPECT_EQ(Down(), "");

  // The left arrow is listed twice because one press must give both its own key and A.
  const std::pair<Uint8, KeyCode> buttons[] = {{SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
                                               {SDL_CONTROLLER_BUTTON_B, KeyCode::GamepadB},
                                               {SDL_CONTROLLER_BUTTON_START, KeyCode::GamepadStart},
                                               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::GamepadDpadLeft},
                                               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::A}};  // it steers too
  for (auto [button, key] : buttons) {
    Button(SDL_CONTROLLERBUTTONDOWN, button);
    // A step between press and release gives each its own frame, so both edges can be seen.
    Step();
    EXPECT_TRUE(Input::GetKeyDown(key)) << KeyCodeName(key);
    Button(SDL_CONTROLLERBUTTONUP, button);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(key)) << KeyCodeName(key);
  }
}

TEST_F(InputTest, WhileNavigatingTheStickAndPadPressOnlyPadArrows) {
  Input::SetDirectionMode(DirectionMode::Navigate);
  // 0.7 beats 0.5, so only the right arrow is pressed, where steering can press two keys for a
  // diagonal.
  script.MoveStick(1, {0.7f, 0.5f});  // mostly right
  for (int f = 2; f < 6; ++f) script.MoveStick(f, {0.9f, 0});
  script.MoveStick(6, {0.1f, 0});
  script.KeyDown(8, KeyCode::GamepadDpadUp);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadDpadRight)) << "the main axis of the flick";
  EXPECT_EQ(Down(), "") << "nothing steers";
  EXPECT_EQ(Input::stickFlick().magnitude(), 0.0f) << "nor strokes";
  // Now at frame 5, with the stick still out. Unlike a steering flick, which lasts one frame, the
  // arrow stays held until the stick comes back on frame 6.
  Step(4);
  EXPECT_TRUE(Input::GetKey(KeyCode::GamepadDpadRight)) << "held while the stick is out";
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::GamepadDpadRight));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::GamepadDpadRight)) << "let go back near the middle";
  Step(2);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadDpadUp));
  EXPECT_EQ(Held(), "");

  // A pad arrow pressed while steering lets its key go with it, whatever the mode is by then.
  Input::SetDirectionMode(DirectionMode::Steer);
  script.KeyDown(10, KeyCode::GamepadDpadLeft);
  script.KeyUp(12, KeyCode::GamepadDpadLeft);
  // Frame 10: in steering mode the pad's left arrow also presses A.
  Step(2);
  EXPECT_EQ(Down(), "A");
  // The mode changes while the arrow is held, so the release on frame 12 arrives in a mode where
  // the pad no longer steers. A must still come up, or it would stay stuck.
  Input::SetDirectionMode(DirectionMode::Navigate);
  Step(2);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

// A virtual pad through SDL's own joystick layer: plugged in, its arrows and A reach the game
// as keys, its stick flicks, and unplugged it leaves nothing held.
TEST_F(SdlGamepadTest, AVirtualPadIsFoundAndReadThroughTheControllerLayer) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  // An SDL without virtual joysticks skips the test instead of failing it.
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  // The test's own handle, needed to set the pad's buttons and axes.
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  // Polling makes SDL turn the pad's state into events, which then take the same way in as those
  // of the tests above.
  const auto pump = [] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) DispatchSdlEvent(e);
  };
  // Events go in before the step, so a change made just before frame() shows up in that frame.
  const auto frame = [&] {
    pump();
    Step();
  };
  frame();  // the pad is announced and opened

  Input::SetDirectionMode(DirectionMode::Navigate);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadDpadDown));
  EXPECT_EQ(Down(), "") << "navigating: the pad does not steer";
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
  // Release and press fall in the same frame; both edges must be reported. The A button is never
  // released after this.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::GamepadDpadDown));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::GamepadA));

  Input::SetDirectionMode(DirectionMode::Steer);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frame();
  EXPECT_EQ(Down(), "D") << "steering: the stick flicks";
  // Centring the stick and pressing the arrow together means that the A key can only come from the
  // arrow.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));

  // The left arrow and the A button are both still down here, so unplugging has to release them
  // without any button-up from the test.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  // Gives the removal time to arrive and its releases to take effect before the keys are checked.
  frame();
  frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::GamepadA));
  EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "unplugged with the arrow held: let go";
  EXPECT_EQ(Input::stick().magnitude(), 0.0f);
}
