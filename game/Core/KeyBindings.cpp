#include "game/Core/KeyBindings.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"

using namespace roll;

namespace KeyBindings {
namespace {

constexpr std::array<KeyCode, kKeyActionCount> kDefaults{KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::R};
constexpr std::array<std::string_view, kKeyActionCount> kNames{"Left", "Right", "Forward", "Back", "Restart"};
constexpr std::array<std::string_view, kKeyActionCount> kTextKeys{
    "access.keyLeft", "access.keyRight", "access.keyForward", "access.keyBack", "access.keyRestart"};

struct State {
  std::array<KeyCode, kKeyActionCount> keys = kDefaults;
  bool capturing = false;
  std::int64_t captureEnded = -1;  // the frame a capture ended in
};

State& S() {
  static State s;
  return s;
}

int Index(KeyAction action) { return static_cast<int>(action); }

bool Valid(KeyAction action) { return Index(action) >= 0 && Index(action) < kKeyActionCount; }

void ApplyToPad() {
  const auto& k = S().keys;
  Input::SetPadSteeringKeys(k[Index(KeyAction::Forward)], k[Index(KeyAction::Left)], k[Index(KeyAction::Back)],
                            k[Index(KeyAction::Right)]);
}

}  // namespace

KeyCode Key(KeyAction action) { return Valid(action) ? S().keys[Index(action)] : KeyCode::None; }

KeyCode DefaultKey(KeyAction action) { return Valid(action) ? kDefaults[Index(action)] : KeyCode::None; }

std::string StoreKey(KeyAction action) {
  return Valid(action) ? "Key " + std::string(kNames[Index(action)]) : std::string();
}

std::string_view TextKey(KeyAction action) { return Valid(action) ? kTextKeys[Index(action)] : std::string_view(); }

std::string KeyLabel(KeyCode key) {
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  return std::string(KeyCodeName(key));
}

bool Reserved(KeyCode key) {
  switch (key) {
    case KeyCode::None:
    case KeyCode::Escape:
    case KeyCode::F5:
    case KeyCode::F11:
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
    case KeyCode::Backspace:
    case KeyCode::Tab: return true;
    default: break;
  }
  const int k = static_cast<int>(key);
  // The gamepad's buttons open, close and choose; its arrows steer by the bound keys.
  return k <= 0 || k >= kKeyCodeCount || k >= static_cast<int>(KeyCode::GamepadA);
}

BindResult Bind(KeyAction action, KeyCode key) {
  if (!Valid(action) || Reserved(key)) return {Outcome::Reserved};
  for (int i = 0; i < kKeyActionCount; ++i)
    if (i != Index(action) && S().keys[i] == key) return {Outcome::Taken, static_cast<KeyAction>(i)};
  S().keys[Index(action)] = key;
  Prefs::SetString(StoreKey(action), std::string(KeyCodeName(key)));
  ApplyToPad();
  return {Outcome::Bound};
}

void ResetToDefaults() {
  S().keys = kDefaults;
  for (int i = 0; i < kKeyActionCount; ++i) Prefs::DeleteKey(StoreKey(static_cast<KeyAction>(i)));
  ApplyToPad();
}

void ApplyStored() {
  std::array<KeyCode, kKeyActionCount> keys = kDefaults;
  std::array<bool, kKeyActionCount> chosen{};
  for (int i = 0; i < kKeyActionCount; ++i) {
    const std::string stored = Prefs::GetString(StoreKey(static_cast<KeyAction>(i)), "");
    if (stored.empty()) continue;
    const std::optional<KeyCode> key = KeyCodeFromName(stored);
    if (!key || Reserved(*key)) {
      log::Warn("settings", "the stored key '{}' for {} cannot be used; using {}", stored, kNames[i],
                KeyCodeName(kDefaults[i]));
      continue;
    }
    keys[i] = *key;
    chosen[i] = true;
  }
  // Two actions on one key (a store edited by hand): the later chosen one goes back to its
  // default until no key is shared. The defaults differ, so this ends with every action unique.
  for (bool shared = true; shared;) {
    shared = false;
    for (int i = 0; i < kKeyActionCount && !shared; ++i)
      for (int j = i + 1; j < kKeyActionCount && !shared; ++j) {
        if (keys[i] != keys[j]) continue;
        shared = true;
        const int back = chosen[j] ? j : i;
        log::Warn("settings", "{} and {} were both stored on {}; {} gets its default", kNames[i], kNames[j],
                  KeyCodeName(keys[i]), kNames[back]);
        keys[back] = kDefaults[back];
        chosen[back] = false;
      }
  }
  S().keys = keys;
  ApplyToPad();
}

bool Pressed(KeyAction action) { return !Capturing() && Valid(action) && Input::GetKeyDown(Key(action)); }

void SetCapturing(bool capturing) {
  if (S().capturing && !capturing) S().captureEnded = Time::frameCount();
  S().capturing = capturing;
}

bool Capturing() { return S().capturing || S().captureEnded == Time::frameCount(); }

void Forget() { S() = State{}; }

}  // namespace KeyBindings
