#pragma once

#include "engine/input/InputSource.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace roll {

/// Input that happens at given frame numbers (`Time::frameCount()`, 1 in the first frame):
/// tests and `--headless` runs. An event scheduled for a frame that has already gone by is
/// reported at the next poll. Events of one frame come out in the order they were added.
///
/// Script text, one event a line; `#` starts a comment, except on a text line:
///
///     120 key_down D
///     121 key_up D
///     200 touch_down 640 360        # finger 0; a third number picks another finger
///     205 touch_move 800 360
///     206 touch_up 800 360
///     210 mouse_down 10 20 1        # button 0 unless given
///     215 mouse_wheel 0 -2          # the wheel turned two notches toward the user
///     300 text hello there          # the rest of the line, as typed
///     310 compose に                # an input method's composition (empty line: none)
///     320 stick 0.9 0.1             # the gamepad's left stick, each axis -1 to 1, y up
///     321 key_down GamepadA         # gamepad buttons are keys
///
/// Commands: touch_down, touch_move, touch_up, touch_cancel (X Y [FINGER]); mouse_down,
/// mouse_up (X Y [BUTTON]); mouse_move (X Y); mouse_wheel (DX DY, notches); key_down, key_up
/// (KEY, a `KeyCode` name or a digit); text, compose (TEXT); stick (X Y). Positions are pixels
/// from the bottom-left corner.
class ScriptedInputSource final : public InputSource {
public:
  void Press(std::int64_t frame, Vector2 position, int finger = 0);
  void Move(std::int64_t frame, Vector2 position, int finger = 0);
  void Release(std::int64_t frame, Vector2 position, int finger = 0);
  void Cancel(std::int64_t frame, Vector2 position, int finger = 0);
  void MousePress(std::int64_t frame, Vector2 position, int button = 0);
  void MouseMove(std::int64_t frame, Vector2 position);
  void MouseWheel(std::int64_t frame, Vector2 delta);
  void MouseRelease(std::int64_t frame, Vector2 position, int button = 0);
  /// The gamepad's left stick, each axis -1 to 1, y up.
  void MoveStick(std::int64_t frame, Vector2 position);
  void KeyDown(std::int64_t frame, KeyCode key);
  void KeyUp(std::int64_t frame, KeyCode key);
  void TypeText(std::int64_t frame, std::string text);
  void Compose(std::int64_t frame, std::string text);
  void Schedule(std::int64_t frame, InputEvent event);

  /// Adds the events of a script; throws `InputScriptError` naming `sourceName` and the line
  /// of the first bad line, and then adds nothing.
  void LoadScript(std::string_view text, const std::string& sourceName = "<script>");
  /// Largest input script `LoadFile` reads, in bytes.
  static constexpr std::size_t kMaxScriptBytes = 16u << 20;
  /// `LoadScript` on a file's text. A missing or unreadable file, a folder, a FIFO or device,
  /// or a file over `kMaxScriptBytes` is an `InputScriptError` on line 0.
  void LoadFile(const std::filesystem::path& path);

  /// Events not yet reported.
  std::size_t pendingCount() const { return events_.size(); }
  /// The frame of the last event not yet reported, or 0 when none is left.
  std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

  void Poll(std::vector<InputEvent>& events) override;

private:
  std::multimap<std::int64_t, InputEvent> events_;
};

}  // namespace roll
