#pragma once

#include <optional>
#include <string_view>

namespace roll {

#define ROLL_KEY_CODES(X)                                                                        \
  X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q)     \
  X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                   \
  X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8)       \
  X(Alpha9)                                                                                      \
  X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                             \
  X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Delete) X(Insert) X(Home) X(End)            \
  X(PageUp) X(PageDown)                                                                          \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)               \
  X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Semicolon) X(Quote) X(LeftBracket)            \
  X(RightBracket) X(Backslash) X(BackQuote)                                                      \
  X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)        \
  X(Keypad8) X(Keypad9) X(KeypadEnter) X(KeypadPlus) X(KeypadMinus)                              \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)

/// Keyboard keys, named after the key's place rather than the character it types
/// (`Alpha1` is the "1" above the letters; text typed goes through `Input::inputString()`).
enum class KeyCode {
#define ROLL_KEY_ENUM(name) name,
  ROLL_KEY_CODES(ROLL_KEY_ENUM)
#undef ROLL_KEY_ENUM
  Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// "A", "Space", "UpArrow", ...; "None" for values outside the enum.
std::string_view KeyCodeName(KeyCode key);
/// The key with this name, ignoring case ("space" = "Space"); a lone digit means the digit
/// key above the letters ("1" = Alpha1). Empty for unknown names and for "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace roll
