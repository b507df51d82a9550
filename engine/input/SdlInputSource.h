#pragma once

#include "engine/input/InputSource.h"

#include <cstdint>
#include <map>
#include <utility>

namespace roll {

/// Input from SDL events. The window (`Window::PumpEvents`) takes the events from SDL's queue
/// and hands each to the engine's SDL backends; this source keeps the ones it uses until the
/// next input phase. Positions are in the drawable pixels of `Screen`.
///
/// - Touches: positions are SDL's normalised coordinates times the window size, y flipped
///   to the bottom-left origin; finger ids are small numbers (the lowest free one).
/// - Mouse: buttons left, right, middle are 0, 1, 2. Mouse events that SDL makes up from
///   touches are dropped, since `Input` already reports a touch as the left button.
/// - Keys: by physical place (scancode), so W A S D stay put on any layout; key repeats
///   are dropped. Typed text comes from SDL's text input events, compositions of an input
///   method from its editing events.
/// - Gamepads (SDL's game-controller API, plugged in before or during the run): the left stick
///   as `Stick` events, the face, start, back and shoulder buttons as the `Gamepad...` keys,
///   the direction pad as the `GamepadDpad...` keys (see `DirectionMode` for what they do).
/// - A quit request asks `Application::Quit()`.
class SdlInputSource final : public InputSource {
public:
  /// Starts listening to the SDL events the window hands out.
  SdlInputSource();
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  /// Takes one event, a `const SDL_Event*` valid for the call only.
  void HandleEvent(const void* sdlEvent);

  void Poll(std::vector<InputEvent>& events) override;
  /// SDL's text input (the on-screen keyboard on a phone) with the field's area for the input
  /// method's window.
  void SetTextInput(bool active, Rect area) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

private:
  int FingerId(std::int64_t device, std::int64_t finger, bool claim);

  int handlerId_ = 0;
  bool controllersInit_ = false;
  std::map<std::int32_t, void*> controllers_;  // SDL_GameController by joystick instance id
  Vector2 stick_;
  std::vector<InputEvent> queued_;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
};

}  // namespace roll
