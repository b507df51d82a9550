#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace roll {

class InputSource;

/// The input state of the current frame, read by game code. Updated once per frame in the
/// loop's input phase (after the time update, before `Start` and physics) from the events
/// of the installed `InputSource`.
///
/// "Down" and "up" hold only during the frame in which they happened. A press and a release
/// of the same key, button or finger that arrive in one frame are shown over two frames
/// (down now, up the next frame), so a quick tap is never lost and is seen held once.
///
/// While the app holds still (`AppLifecycle::paused`) no input is taken: the source's events
/// are dropped, and whatever was held or under way (keys, buttons, touches, the stick) is let go
/// without an "up". The events of the frame in which the app goes on are dropped as well.
///
/// The first finger that goes down while no other finger is on the screen is also reported
/// as the left mouse button: its press, moves and release drive button 0 and `mousePosition`.
///
/// A gamepad's buttons are the `Gamepad...` keys. What its directions (the left stick and the
/// direction pad) do depends on the `DirectionMode`. A flick of the stick is a push past 60 % of
/// its travel from near the middle; the stick must come back near the middle before it flicks
/// again.
/// How the player steers on this device: by strokes of a finger or the mouse, or by keys.
enum class SteeringInput { Keys, Strokes };

/// What the gamepad's directions do, chosen by the game from what is on the screen.
/// - `Steer`: they steer as the keys do. A flick is one press of W, A, S or D in its direction,
///   or of two of them when it points between two axes, down in that frame and up the next, and
///   it is reported by `stickFlick`; the pad's arrows also press W, S, A, D while held.
/// - `Navigate`: they move the UI's selection, and so do the arrow keys and Tab (the event
///   system reads them). A flick presses the pad arrow of its main axis, held until the stick
///   comes back near the middle; nothing presses W, A, S or D and `stickFlick` stays zero.
enum class DirectionMode { Steer, Navigate };

class Input {
public:
  /// Strokes where touch is the input (phones and tablets), keys on a desktop, unless the app
  /// chose otherwise at start (a desktop player may steer by mouse strokes). Kept by `Reset`.
  static SteeringInput steering();
  static void SetSteering(SteeringInput steering);

  static int touchCount();
  /// The touches of this frame in the order they began; throws std::out_of_range for an
  /// index outside [0, touchCount()).
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  /// Buttons 0 (left), 1 (right), 2 (middle); false for any other number.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Pixels, origin at the bottom-left corner, y up; z is 0.
  static Vector3 mousePosition();
  /// The mouse wheel's turn during this frame (notches; y above 0 away from the user).
  static Vector2 mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Some key or mouse button is held.
  static bool anyKey();
  /// Some key or mouse button went down this frame.
  static bool anyKeyDown();
  /// The text typed during this frame (UTF-8), for text fields.
  static const std::string& inputString();
  /// The text an input method is composing now (UTF-8; empty when none). It stays until the
  /// method changes it, commits it (it then arrives in `inputString`) or cancels it.
  static const std::string& compositionString();

  /// Starts text entry (a phone's keyboard, the desktop's input method) for a field at `area`
  /// (pixels, origin bottom-left), or stops it. Without a source nothing happens but the flag.
  static void StartTextInput(Rect area);
  static void StopTextInput();
  static bool isTextInputActive();
  /// The clipboard of the source (the system's, for the SDL source).
  static std::string clipboardText();
  static void SetClipboardText(const std::string& text);

  /// Where the gamepad's left stick is, each axis -1 to 1 with y up; zero without a gamepad.
  static Vector2 stick();
  /// The direction (length 1) of the stick's flick in this frame; zero in every other frame.
  /// Stroke steering reads it as a stroke.
  static Vector2 stickFlick();

  /// `Steer` until the game chooses; takes effect from the next input event on. `Reset` sets
  /// `Steer` again.
  static DirectionMode directionMode();
  static void SetDirectionMode(DirectionMode mode);
  /// The keys the direction pad's arrows press while steering (W, A, S and D until set, and
  /// after `Reset`). An arrow held across a change lets go of the key it pressed.
  static void SetPadSteeringKeys(KeyCode up, KeyCode left, KeyCode down, KeyCode right);

  /// Polls `source` from the next input phase on; null stops input. The source must outlive
  /// its use. The first call adds the input system to the loop.
  static void SetSource(InputSource* source);
  static InputSource* source();

  /// Forgets every touch, key, button and pending event and the source (tests).
  static void Reset();
};

}  // namespace roll
