#include "engine/input/Input.h"

#include "engine/core/PlayerLoop.h"
#include "engine/input/InputSource.h"
#include "engine/platform/AppLifecycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>

namespace roll {
namespace {

constexpr int kMouseButtons = 3;

struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

using Type = InputEvent::Type;

/// What an event changes: the same key, button or finger. Once an event of a channel is put
/// off to the next frame, every later event of that channel is too, so their order holds.
enum class Channel { Key, Button, Finger, MousePosition };

struct State {
  InputSource* source = nullptr;
  bool installed = false;
  std::vector<Touch> touches;
  std::array<ButtonState, kKeyCodeCount> keys{};
  std::array<ButtonState, kMouseButtons> buttons{};
  Vector2 mousePosition;
  Vector2 scroll;
  int mouseFinger = -1;  // the finger reported as the left button, or -1
  std::string text;
  std::string composition;
  bool textInput = false;
  Vector2 stick;
  Vector2 flick;                       // this frame's flick direction, or zero
  bool stickArmed = true;              // the stick has been near the middle since its last flick
  KeyCode stickArrow = KeyCode::None;  // the pad arrow a flick holds while navigating
  DirectionMode directions = DirectionMode::Steer;
  std::array<bool, 4> padSteers{};  // a pad arrow whose steering key it pressed
  // The keys the pad arrows steer by, in the order of `padSteers` (up, left, down, right).
  std::array<KeyCode, 4> padSteerKeys{KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D};
  std::array<KeyCode, 4> padSteerHeld{};  // the key each steering arrow pressed, let go with it
  std::vector<InputEvent> pending;        // events put off from the previous frame
  std::vector<InputEvent> deferred;       // events put off to the next frame
  std::set<std::pair<Channel, int>> blocked;
  bool held = false;  // the app was holding still at the last input phase
};

State& S() {
  static State s;
  return s;
}

void Defer(const InputEvent& e, Channel channel, int id) {
  S().deferred.push_back(e);
  S().blocked.insert({channel, id});
}

bool Blocked(Channel channel, int id) { return S().blocked.contains({channel, id}); }

void ApplyMouse(const InputEvent& e) {
  State& s = S();
  if (e.type == Type::MouseMove) {
    bool anyBlocked = Blocked(Channel::MousePosition, 0);
    for (int b = 0; b < kMouseButtons; ++b) anyBlocked = anyBlocked || Blocked(Channel::Button, b);
    // A move behind a put-off press or release waits with it, so the position follows the stroke.
    if (anyBlocked) return Defer(e, Channel::MousePosition, 0);
    s.mousePosition = e.position;
    return;
  }
  if (e.id < 0 || e.id >= kMouseButtons) return;
  ButtonState& b = s.buttons[e.id];
  bool press = e.type == Type::MouseDown;
  if (Blocked(Channel::Button, e.id) || (press && b.up) || (!press && b.down)) return Defer(e, Channel::Button, e.id);
  if (press == b.held) return;  // a second press of a held button, or a release of a free one
  s.mousePosition = e.position;
  b.held = press;
  (press ? b.down : b.up) = true;
}

void ApplyTouch(const InputEvent& e) {
  State& s = S();
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
  if (Blocked(Channel::Finger, e.id)) return Defer(e, Channel::Finger, e.id);
  bool ended = it != s.touches.end() && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);

  if (e.type == Type::TouchDown) {
    if (ended) return Defer(e, Channel::Finger, e.id);
    if (it != s.touches.end()) return;  // already down
    s.touches.push_back({e.id, e.position, Vector2::zero(), TouchPhase::Began});
    if (s.mouseFinger < 0) {
      s.mouseFinger = e.id;
      ApplyMouse(InputEvent::Mouse(Type::MouseDown, 0, e.position));
    }
    return;
  }

  if (it == s.touches.end()) return;  // a move or release of a finger that is not down
  if (it->phase == TouchPhase::Began || ended) return Defer(e, Channel::Finger, e.id);
  it->deltaPosition = it->deltaPosition + (e.position - it->position);
  it->position = e.position;
  it->phase = e.type == Type::TouchMove ? TouchPhase::Moved
              : e.type == Type::TouchUp ? TouchPhase::Ended
                                        : TouchPhase::Canceled;
  if (s.mouseFinger == e.id) {
    bool released = e.type != Type::TouchMove;
    ApplyMouse(InputEvent::Mouse(released ? Type::MouseUp : Type::MouseMove, 0, e.position));
    if (released) s.mouseFinger = -1;
  }
}

/// The pad arrows in the order of `State::padSteers`.
constexpr KeyCode kPadArrows[] = {KeyCode::GamepadDpadUp, KeyCode::GamepadDpadLeft, KeyCode::GamepadDpadDown,
                                  KeyCode::GamepadDpadRight};

void ApplyKey(const InputEvent& e) {
  int k = static_cast<int>(e.key);
  if (k <= 0 || k >= kKeyCodeCount) return;
  ButtonState& b = S().keys[k];
  bool press = e.type == Type::KeyDown;
  if (Blocked(Channel::Key, k) || (press && b.up) || (!press && b.down)) return Defer(e, Channel::Key, k);
  if (press == b.held) return;  // key repeat, or a release of a key that is not held
  b.held = press;
  (press ? b.down : b.up) = true;
  for (std::size_t i = 0; i < std::size(kPadArrows); ++i) {
    if (kPadArrows[i] != e.key) continue;
    // A pad arrow pressed while steering holds its steering key until the arrow is let go, even
    // when the mode changes in between.
    bool& steers = S().padSteers[i];
    if (press && S().directions == DirectionMode::Steer) {
      steers = true;
      S().padSteerHeld[i] = S().padSteerKeys[i];
      ApplyKey(InputEvent::Key(Type::KeyDown, S().padSteerHeld[i]));
    } else if (!press && steers) {
      steers = false;
      ApplyKey(InputEvent::Key(Type::KeyUp, S().padSteerHeld[i]));
    }
  }
}

// A flick is a push past kFlickOut from inside kFlickBack: a stick drifting at rest, or held
// out, gives nothing more.
constexpr float kFlickOut = 0.6f;
constexpr float kFlickBack = 0.3f;
// An axis counts when the stick points within 67.5° of it, so the eight directions get equal
// sectors, as a stroke's would.
constexpr float kAxisShare = 0.3827f;  // sin 22.5°

void ApplyStick(const InputEvent& e) {
  State& s = S();
  s.stick = e.position;
  const float length = e.position.magnitude();
  if (length < kFlickBack) {
    s.stickArmed = true;
    if (s.stickArrow != KeyCode::None)
      ApplyKey(InputEvent::Key(Type::KeyUp, std::exchange(s.stickArrow, KeyCode::None)));
  }
  if (!s.stickArmed || length <= kFlickOut) return;
  s.stickArmed = false;
  const float x = e.position.x / length;
  const float y = e.position.y / length;
  if (s.directions == DirectionMode::Navigate) {
    // Navigation goes one way at a time: the axis the stick points along most.
    const KeyCode arrow = std::fabs(x) > std::fabs(y) ? (x < 0 ? KeyCode::GamepadDpadLeft : KeyCode::GamepadDpadRight)
                                                      : (y < 0 ? KeyCode::GamepadDpadDown : KeyCode::GamepadDpadUp);
    s.stickArrow = arrow;
    ApplyKey(InputEvent::Key(Type::KeyDown, arrow));
    return;
  }
  s.flick = {x, y};
  auto press = [&](KeyCode key) {
    ApplyKey(InputEvent::Key(Type::KeyDown, key));
    S().deferred.push_back(InputEvent::Key(Type::KeyUp, key));
  };
  if (x <= -kAxisShare) press(KeyCode::A);
  if (x >= kAxisShare) press(KeyCode::D);
  if (y >= kAxisShare) press(KeyCode::W);
  if (y <= -kAxisShare) press(KeyCode::S);
}

void BeginFrame() {
  State& s = S();
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  for (auto& k : s.keys) k.down = k.up = false;
  for (auto& b : s.buttons) b.down = b.up = false;
  s.text.clear();
  s.flick = Vector2::zero();
  s.scroll = {};
  s.blocked.clear();
}

// Everything held or under way is let go without an "up": a key released while the window had
// no focus sends nothing, and a stroke cut short by a pause must not end as a push.
void LetGo(State& s) {
  s.touches.clear();
  s.keys = {};
  s.buttons = {};
  s.mouseFinger = -1;
  s.composition.clear();
  s.stick = {};
  s.stickArmed = true;
  s.stickArrow = KeyCode::None;
  s.padSteers = {};
  s.deferred.clear();
}

void Update() {
  State& s = S();
  BeginFrame();
  std::vector<InputEvent> events;
  std::swap(events, s.deferred);
  if (s.source) s.source->Poll(events);
  // A game holding still takes no input. The frame in which it goes on drops its events too:
  // they came with the focus (the click on a window that had none) and were aimed at the
  // "Paused" cover, not at what lies under it.
  const bool wasHeld = std::exchange(s.held, AppLifecycle::paused());
  if (s.held || wasHeld) {
    LetGo(s);
    return;
  }
  for (const InputEvent& e : events) {
    switch (e.type) {
      case Type::TouchDown:
      case Type::TouchMove:
      case Type::TouchUp:
      case Type::TouchCancel: ApplyTouch(e); break;
      case Type::MouseDown:
      case Type::MouseMove:
      case Type::MouseUp: ApplyMouse(e); break;
      case Type::KeyDown:
      case Type::KeyUp: ApplyKey(e); break;
      case Type::Text:
        s.text += e.text;
        s.composition.clear();  // committed
        break;
      case Type::Composition: s.composition = e.text; break;
      case Type::MouseWheel: s.scroll = s.scroll + e.position; break;
      case Type::Stick: ApplyStick(e); break;
    }
  }
}

const ButtonState* Button(int button) { return button >= 0 && button < kMouseButtons ? &S().buttons[button] : nullptr; }

const ButtonState* Key(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeyCodeCount ? &S().keys[k] : nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index) + " (" + std::to_string(t.size()) +
                            " on the screen)");
  return t[index];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetMouseButton(int button) { return Button(button) && Button(button)->held; }
bool Input::GetMouseButtonDown(int button) { return Button(button) && Button(button)->down; }
bool Input::GetMouseButtonUp(int button) { return Button(button) && Button(button)->up; }
Vector3 Input::mousePosition() { return {S().mousePosition.x, S().mousePosition.y, 0.0f}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(KeyCode key) { return Key(key) && Key(key)->held; }
bool Input::GetKeyDown(KeyCode key) { return Key(key) && Key(key)->down; }
bool Input::GetKeyUp(KeyCode key) { return Key(key) && Key(key)->up; }

bool Input::anyKey() {
  const State& s = S();
  auto held = [](const ButtonState& b) { return b.held; };
  return std::any_of(s.keys.begin(), s.keys.end(), held) || std::any_of(s.buttons.begin(), s.buttons.end(), held);
}

bool Input::anyKeyDown() {
  const State& s = S();
  auto down = [](const ButtonState& b) { return b.down; };
  return std::any_of(s.keys.begin(), s.keys.end(), down) || std::any_of(s.buttons.begin(), s.buttons.end(), down);
}

const std::string& Input::inputString() { return S().text; }
const std::string& Input::compositionString() { return S().composition; }

void Input::StartTextInput(Rect area) {
  S().textInput = true;
  if (S().source) S().source->SetTextInput(true, area);
}

void Input::StopTextInput() {
  State& s = S();
  if (!s.textInput) return;
  s.textInput = false;
  s.composition.clear();
  if (s.source) s.source->SetTextInput(false, {});
}

bool Input::isTextInputActive() { return S().textInput; }

std::string Input::clipboardText() { return S().source ? S().source->ClipboardText() : std::string(); }

void Input::SetClipboardText(const std::string& text) {
  if (S().source) S().source->SetClipboardText(text);
}

Vector2 Input::stick() { return S().stick; }
Vector2 Input::stickFlick() { return S().flick; }

void Input::SetSource(InputSource* source) {
  State& s = S();
  s.source = source;
  if (!s.installed) {
    s.installed = true;
    PlayerLoop::AddSystem(PlayerLoop::Phase::Input, [] { Update(); });
  }
}

InputSource* Input::source() { return S().source; }

namespace {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || \
    (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr SteeringInput kPlatformSteering = SteeringInput::Strokes;
#else
constexpr SteeringInput kPlatformSteering = SteeringInput::Keys;
#endif
SteeringInput gSteering = kPlatformSteering;
}  // namespace

DirectionMode Input::directionMode() { return S().directions; }
void Input::SetDirectionMode(DirectionMode mode) { S().directions = mode; }
void Input::SetPadSteeringKeys(KeyCode up, KeyCode left, KeyCode down, KeyCode right) {
  S().padSteerKeys = {up, left, down, right};
}

SteeringInput Input::steering() { return gSteering; }
void Input::SetSteering(SteeringInput steering) { gSteering = steering; }

void Input::Reset() {
  State& s = S();
  bool installed = s.installed;
  s = State{};
  s.installed = installed;
}

}  // namespace roll
