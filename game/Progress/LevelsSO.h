#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Instantiate.h"
#include "game/Progress/Level.h"

#include <string>
#include <vector>

/// The level list and the reward table, one asset shared by the main menu and the race. The
/// current level counts the races won; level n plays world n mod (number of worlds). The
/// level is kept in memory for the run and mirrored in the store under "CurrentLevel".
class LevelsSO : public roll::Asset {
public:
  LevelsSO();

  /// The highest level kept (the int's top): a win there keeps it rather than overflow.
  static constexpr int kMaxLevel = 2147483647;

  /// 0-based; read from the store by `Initialize`.
  int currentLevel = 0;
  /// The worlds, in play order (at least one).
  std::vector<Level> levels;
  /// Coins paid for each finishing place, index 0 for first place.
  std::vector<float> moneyEarnings;

  /// Loads `currentLevel` from the store; an absent key starts at 0 and writes 0. A stored level
  /// above `kMaxLevel` (even beyond 32 bits) reads as `kMaxLevel`, with a warning.
  void Initialize();
  /// Builds the current world's template at the root of the active scene, at the template's
  /// own position and rotation. The instance belongs to that scene.
  void LoadlLevel();
  /// One level up, written to the store at once; at `kMaxLevel` the level stays (logged).
  void LevelUp();

  /// `currentLevel` mod the number of worlds.
  int WorldLevel() const;
  roll::ObjectTemplate* CurrentWorldTemplate() const;
  const std::string& CurrentWorldImage() const;
  /// The current world's picture as a sprite; null when it has none.
  roll::Sprite* CurrentWorldSprite() const;
  /// The current world's bot settings.
  const BotTuning& CurrentBotTuning() const;
  int LevelCount() const { return currentLevel; }
  /// How many times the whole world list has been passed: `currentLevel` / worlds, rounded down.
  int LoopCount() const;
  const std::vector<float>& Rewards() const { return moneyEarnings; }
  /// True the first time it is asked at the current level in this run, false after: the race
  /// opening flies over a world the first time it is raced, not again for a restart or a race
  /// after a loss.
  bool TakeFirstRaceAtLevel();

  /// Refuses an empty world list and a world without a template.

  static void Reflect(roll::TypeBuilder<LevelsSO>& t);

private:
  const Level& CurrentLevel() const;

  const std::string pp_currentLevel;
  /// The level whose first race has been opened in this run; none yet at start.
  int openedLevel = -1;
  bool anyOpened = false;
};
