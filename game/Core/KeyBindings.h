#pragma once

#include "engine/input/KeyCode.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// What a desktop player does with the keyboard in a race, each by a key the player may choose.
enum class KeyAction { Left, Right, Forward, Back, Restart, Count };

constexpr int kKeyActionCount = static_cast<int>(KeyAction::Count);

/// The keys of the race's actions. Each is kept in the store under "Key ACTION" ("Key Left",
/// ..., "Key Restart") by its key name ("A", "UpArrow"); absent, the default (A, D, W, S, R).
/// No two actions share a key, and no action takes a key the game keeps for itself (Escape,
/// F5, F11, Return, Backspace, Tab, a gamepad's buttons): such a choice is refused, and a store
/// that holds one (written by hand, or by another build) gives the defaults for the actions
/// concerned.
namespace KeyBindings {

enum class Outcome { Bound, Reserved, Taken };
struct BindResult {
  Outcome outcome;
  /// The action that has the key, for `Taken`.
  KeyAction holder = KeyAction::Count;
};

roll::KeyCode Key(KeyAction action);
roll::KeyCode DefaultKey(KeyAction action);
/// "Key Left", ...
std::string StoreKey(KeyAction action);
/// The text key of the action's name ("access.keyLeft", ...).
std::string_view TextKey(KeyAction action);
/// How the key is shown to a player: "A", "1" for the digit keys, "Space", "UpArrow", ...
std::string KeyLabel(roll::KeyCode key);

bool Reserved(roll::KeyCode key);
/// Gives `action` the key and stores it, unless another action has it or the game keeps it.
/// The action's own key is bound again without fault.
BindResult Bind(KeyAction action, roll::KeyCode key);
/// Every action back to its default key, stored.
void ResetToDefaults();
/// The keys from the store, checked as `Bind` checks them; called at start.
void ApplyStored();

/// Whether a key went down this frame for the action; nothing while a key is being chosen.
bool Pressed(KeyAction action);
/// A settings row is waiting for a key: the race ignores its keys meanwhile, and in the frame
/// the wait ends (the key that ended it, Escape included, does nothing else).
void SetCapturing(bool capturing);
bool Capturing();
/// The defaults again without touching the store, and no capture (a reset between tests).
void Forget();

}  // namespace KeyBindings
