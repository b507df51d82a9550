#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <string>

namespace roll {

/// One thing that happened at an input device, as an `InputSource` reports it. Positions are
/// in pixels, origin at the bottom-left corner, y up.
struct InputEvent {
  /// `Text` is committed text; `Composition` the text an input method is composing (not yet
  /// committed; empty when the composition ends).
  enum class Type {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyUp,
    Text,
    Composition,
    Stick,
    MouseWheel
  };

  Type type = Type::MouseMove;
  /// The finger of a touch event, the button (0 left, 1 right, 2 middle) of a mouse event.
  int id = 0;
  /// Pixels; for `Stick`, the left stick of a gamepad, each axis -1 to 1 with y up; for
  /// `MouseWheel`, the wheel's turn in notches (y above 0 away from the user, x to the right).
  Vector2 position;
  KeyCode key = KeyCode::None;
  std::string text;

  static InputEvent Touch(Type type, int finger, Vector2 position) {
    return {type, finger, position, KeyCode::None, {}};
  }
  static InputEvent Mouse(Type type, int button, Vector2 position) {
    return {type, button, position, KeyCode::None, {}};
  }
  static InputEvent Key(Type type, KeyCode key) { return {type, 0, {}, key, {}}; }
  static InputEvent Typed(std::string text) { return {Type::Text, 0, {}, KeyCode::None, std::move(text)}; }
  static InputEvent Composing(std::string text) { return {Type::Composition, 0, {}, KeyCode::None, std::move(text)}; }
  static InputEvent Stick(Vector2 position) { return {Type::Stick, 0, position, KeyCode::None, {}}; }
  static InputEvent Wheel(Vector2 delta) { return {Type::MouseWheel, 0, delta, KeyCode::None, {}}; }
};

}  // namespace roll
