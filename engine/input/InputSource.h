#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Rect.h"

#include <string>

#include <vector>

namespace roll {

/// Where input comes from: the SDL window, a script, a test. `Input` polls its source once
/// per frame, in the loop's input phase.
class InputSource {
public:
  virtual ~InputSource() = default;
  /// Appends what happened since the previous call, oldest first. `Time::frameCount()` is
  /// already the new frame's number.
  virtual void Poll(std::vector<InputEvent>& events) = 0;

  /// Text entry starts (a phone shows its keyboard; `area`, in pixels from the bottom-left, is
  /// where the text is, so an input method can place its window) or stops.
  virtual void SetTextInput(bool active, Rect area) {
    (void)active;
    (void)area;
  }
  /// The system clipboard; sources without one keep a clipboard of their own.
  virtual std::string ClipboardText() { return clipboard_; }
  virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }

private:
  std::string clipboard_;
};

}  // namespace roll
