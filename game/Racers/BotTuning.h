#pragma once

#include "engine/content/TypeBuilder.h"

class BotMechanic;

/// How hard a level's computer drivers race, given in the level list and laid over the bot
/// template when the level's bots are spawned. A value left at 0 keeps the template's.
struct BotTuning {
  /// The push of one decision (`GameMechanic::moveSpeed`).
  float moveSpeed = 0;
  /// Top speed, world units per second (`GameMechanic::maxVelocity`).
  float maxVelocity = 0;
  /// Bounds of the decision interval, seconds; they count as given when `maxInputTime` is
  /// above 0, and then `minInputTime` is used as it stands (0 included).
  float minInputTime = 0;
  float maxInputTime = 0;
  /// Linear damping of the bot's body (`Rigidbody::drag`).
  float drag = 0;

  /// True when every value is left at 0: the template races as it is.
  bool KeepsTemplate() const;
  /// Sets the given values on `bot`. A bot's decision interval, drawn at its creation, is moved
  /// to the same place within the new bounds, so tuning draws nothing from the game's random.
  void ApplyTo(BotMechanic& bot) const;

  static void Reflect(roll::TypeBuilder<BotTuning>& t);
};
