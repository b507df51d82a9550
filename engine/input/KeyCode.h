#pragma once

#include <optional>
#include <string_view>

namespace roll {

// The parameter must not be a key name: the names A to Z are keys.
// clang-format off
#define ROLL_KEY_CODES(KC)                                                                      \
  KC(None) KC(A) KC(B) KC(C) KC(D) KC(E) KC(F) KC(G) KC(H) KC(I) KC(J) KC(K) KC(L) KC(M) KC(N)  \
  KC(O) KC(P) KC(Q) KC(R) KC(S) KC(T) KC(U) KC(V) KC(W) KC(X) KC(Y) KC(Z) KC(Alpha0) KC(Alpha1) \
  KC(Alpha2) KC(Alpha3) KC(Alpha4) KC(Alpha5) KC(Alpha6) KC(Alpha7) KC(Alpha8) KC(Alpha9)       \
  KC(UpArrow) KC(DownArrow) KC(LeftArrow) KC(RightArrow) KC(Space) KC(Return) KC(Escape)        \
  KC(Backspace) KC(Tab) KC(Delete) KC(Insert) KC(Home) KC(End) KC(PageUp) KC(PageDown)          \
  KC(LeftShift) KC(RightShift) KC(LeftControl) KC(RightControl) KC(LeftAlt) KC(RightAlt)        \
  KC(Minus) KC(Equals) KC(Comma) KC(Period) KC(Slash) KC(Semicolon) KC(Quote) KC(LeftBracket)   \
  KC(RightBracket) KC(Backslash) KC(BackQuote) KC(Keypad0) KC(Keypad1) KC(Keypad2) KC(Keypad3)  \
  KC(Keypad4) KC(Keypad5) KC(Keypad6) KC(Keypad7) KC(Keypad8) KC(Keypad9) KC(KeypadEnter)       \
  KC(KeypadPlus) KC(KeypadMinus) KC(F1) KC(F2) KC(F3) KC(F4) KC(F5) KC(F6) KC(F7) KC(F8) KC(F9) \
  KC(F10) KC(F11) KC(F12) KC(GamepadA) KC(GamepadB) KC(GamepadX) KC(GamepadY) KC(GamepadStart)  \
  KC(GamepadBack) KC(GamepadLeftShoulder) KC(GamepadRightShoulder) KC(GamepadDpadUp) KC(GamepadDpadDown)  \
  KC(GamepadDpadLeft) KC(GamepadDpadRight)

/// Keyboard keys, named after the key's place rather than the character it types
/// (`Alpha1` is the "1" above the letters; text typed goes through `Input::inputString()`),
/// and the buttons of a gamepad in the common layout (`GamepadA` is the lower face button,
/// `GamepadDpad...` the direction pad's four arrows).
enum class KeyCode {
#define ROLL_KEY_ENUM(name) name,
  ROLL_KEY_CODES(ROLL_KEY_ENUM)
#undef ROLL_KEY_ENUM
  Count
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// "A", "Space", "UpArrow", ...; "None" for values outside the enum.
std::string_view KeyCodeName(KeyCode key);
/// The key with this name, ignoring case ("space" = "Space"); a lone digit means the digit
/// key above the letters ("1" = Alpha1). Empty for unknown names and for "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace roll
