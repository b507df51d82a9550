#include "engine/input/SdlInputSource.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <set>

#ifdef __EMSCRIPTEN__
#include "engine/input/Input.h"
#include "engine/input/WebInput.h"
#endif

namespace roll {
namespace {

using Type = InputEvent::Type;

// Letters, digits and function keys are mapped by their offset in a run, so `KeyCode` must keep
// each run contiguous and in SDL's order: scancode D is 3 past A and becomes `KeyCode::A` + 3.
// Keys without a mapping give `None`, which `HandleEvent` drops.
KeyCode FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  // SDL orders the digit row 1 ... 9, 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  // The keypad run also ends with 0 in SDL, so KP_0 is left to the switch below.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sc - SDL_SCANCODE_KP_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // the phone's back button
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button 2 and the right one 3, so subtracting 1 would swap them. Extra
// buttons give -1, and `HandleEvent` drops those events.
int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Buttons not listed, such as the stick clicks, give `None` and produce no event.
KeyCode FromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    // While the game steers by them, `Input` also presses W, S, A, D for the arrows.
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::GamepadDpadRight;
    default: return KeyCode::None;
  }
}

// A Sint16 reaches one step further down than up, so each side has its own divisor: -32768 gives
// exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

}  // namespace

SdlInputSource::SdlInputSource() : handlerId_(AddSdlEventHandler([this](const SDL_Event& e) { HandleEvent(&e); })) {
  // Gamepads plugged in already are announced as added devices by the first event pump.
  controllersInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
#ifdef __EMSCRIPTEN__
  web::AttachTextQueue(&queued_);
  // A browser runs on phones and desktops alike: the device, not the build, says how it steers.
  if (web::TouchScreen()) Input::SetSteering(SteeringInput::Strokes);
#endif
}

SdlInputSource::~SdlInputSource() {
#ifdef __EMSCRIPTEN__
  web::AttachTextQueue(nullptr);
#endif
  RemoveSdlEventHandler(handlerId_);
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (controllersInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns the number already held by this device and finger pair. An unknown pair gets the lowest
// free number if `claim` is set, else -1: with 0 and 2 in use, a new finger becomes 1. The number
// stays taken until `HandleEvent` erases the pair on finger up.
int SdlInputSource::FingerId(std::int64_t device, std::int64_t finger, bool claim) {
  auto key = std::make_pair(device, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!claim) return -1;
  std::set<int> used;
  for (auto& [k, id] : fingers_) used.insert(id);
  int id = 0;
  while (used.contains(id)) ++id;
  fingers_[key] = id;
  return id;
}

void SdlInputSource::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Mouse positions come in screen units; on a high-DPI display a unit is several pixels.
  float sx = 1, sy = 1;
  if (const Window* window = Window::current(); window && window->width() > 0 && window->height() > 0) {
    sx = static_cast<float>(window->drawableWidth()) / static_cast<float>(window->width());
    sy = static_cast<float>(window->drawableHeight()) / static_cast<float>(window->height());
  }
  auto mouse = [&](int x, int y) { return Vector2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy); };

  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Type type = e.type == SDL_FINGERDOWN ? Type::TouchDown : e.type == SDL_FINGERUP ? Type::TouchUp : Type::TouchMove;
      int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, type == Type::TouchDown);
      if (id < 0) break;  // a finger that went down before this source started
#ifdef __EMSCRIPTEN__
      // A touch on a page that took keys (a laptop with a touch screen): touch steers from the
      // next race on.
      if (type == Type::TouchDown) Input::SetSteering(SteeringInput::Strokes);
#endif
      if (type == Type::TouchUp) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      queued_.push_back(InputEvent::Touch(type, id, {e.tfinger.x * w, (1.0f - e.tfinger.y) * h}));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = FromSdlButton(e.button.button);
      if (button < 0) break;
      queued_.push_back(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp, button,
                                          mouse(e.button.x, e.button.y)));
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      queued_.push_back(InputEvent::Mouse(Type::MouseMove, 0, mouse(e.motion.x, e.motion.y)));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      KeyCode key = FromScancode(e.key.keysym.scancode);
      if (key == KeyCode::None) break;
      queued_.push_back(InputEvent::Key(e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, key));
      break;
    }
    case SDL_TEXTINPUT: queued_.push_back(InputEvent::Typed(e.text.text)); break;
    case SDL_TEXTEDITING: queued_.push_back(InputEvent::Composing(e.edit.text)); break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      queued_.push_back(
          InputEvent::Wheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip}));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (controllers_.contains(id))
          SDL_GameControllerClose(pad);
        else
          controllers_[id] = pad;
        log::Info("input", "gamepad '{}' connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
        log::Info("input", "gamepad disconnected");
        // A stick held out when the pad went away must not stay there.
        stick_ = {};
        queued_.push_back(InputEvent::Stick(stick_));
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y grows downward; the engine's stick has y up, like the screen.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          stick_.x = AxisValue(e.caxis.value);
        else
          stick_.y = -AxisValue(e.caxis.value);
        queued_.push_back(InputEvent::Stick(stick_));
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyCode key = FromControllerButton(e.cbutton.button);
      if (key == KeyCode::None) break;
      queued_.push_back(InputEvent::Key(e.type == SDL_CONTROLLERBUTTONDOWN ? Type::KeyDown : Type::KeyUp, key));
      break;
    }
    case SDL_QUIT: Application::Quit(); break;
    default: break;
  }
}

void SdlInputSource::SetTextInput(bool active, Rect area) {
  if (!active) {
    SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
    web::StopTextInput();
#endif
    return;
  }
  // SDL places the input method's window in window units from the top-left.
  float sx = 1, sy = 1;
  if (const Window* window = Window::current(); window && window->drawableWidth() > 0 && window->drawableHeight() > 0) {
    sx = static_cast<float>(window->width()) / static_cast<float>(window->drawableWidth());
    sy = static_cast<float>(window->height()) / static_cast<float>(window->drawableHeight());
  }
  SDL_Rect r{static_cast<int>(area.x * sx), static_cast<int>((static_cast<float>(Screen::height()) - area.yMax()) * sy),
             static_cast<int>(area.width * sx), static_cast<int>(area.height * sy)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
#ifdef __EMSCRIPTEN__
  // A window unit is a CSS pixel in a browser.
  web::StartTextInput(r.x, r.y, r.w, r.h);
#endif
}

// SDL returns a buffer that the caller owns, so the text is copied before `SDL_free`. No text, or
// a null result, gives an empty string.
std::string SdlInputSource::ClipboardText() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlInputSource::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
#ifdef __EMSCRIPTEN__
  // SDL keeps a browser's clipboard to itself; the page hands the text to the system's too.
  web::CopyToClipboard(text);
#endif
}

// Appends, leaving what the caller's vector already holds. Clearing the queue afterwards means
// each event is reported once.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
  for (InputEvent& e : queued_) events.push_back(std::move(e));
  queued_.clear();
}

}  // namespace roll
