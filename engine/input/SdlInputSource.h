#pragma once

#include "engine/input/InputSource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace roll {

/// Input from SDL's event queue. SDL must be initialised (events at least) by whoever owns
/// the window; this source only drains the queue, once per frame.
///
/// - Touches: positions are SDL's normalised coordinates times the window size, y flipped
///   to the bottom-left origin; finger ids are small numbers (the lowest free one).
/// - Mouse: buttons left, right, middle are 0, 1, 2. Mouse events that SDL makes up from
///   touches are dropped, since `Input` already reports a touch as the left button.
/// - Keys: by physical place (scancode), so W A S D stay put on any layout; key repeats
///   are dropped. Typed text comes from SDL's text input events.
/// - A quit request asks `Application::Quit()`.
/// Each poll also sets `Screen` to the window's size.
class SdlInputSource final : public InputSource {
public:
  /// `window` is the `SDL_Window*` whose size maps positions, or null to use `Screen`'s size.
  explicit SdlInputSource(void* window);

  /// Gets every event this source does not use (window, app lifecycle, ...), as a
  /// `const SDL_Event*` valid for the call only.
  void SetUnhandledEventHandler(std::function<void(const void* sdlEvent)> handler) { unhandled_ = std::move(handler); }

  void Poll(std::vector<InputEvent>& events) override;

private:
  int FingerId(std::int64_t device, std::int64_t finger, bool claim);
  void ReleaseFinger(std::int64_t device, std::int64_t finger);

  void* window_;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
  std::function<void(const void*)> unhandled_;
};

}  // namespace roll
