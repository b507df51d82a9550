#include "game/Progress/LevelsSO.h"

#include "game/Progress/Resource.h"
#include "game/Progress/StoredValue.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <cstdint>

LevelsSO::LevelsSO() : pp_currentLevel("CurrentLevel") {}

void LevelsSO::Initialize() {
  if (!roll::Prefs::HasKey(pp_currentLevel)) {
    currentLevel = 0;
    roll::Prefs::SetInt(pp_currentLevel, 0);
    return;
  }
  // A negative level or a value of another type (a damaged or edited store) starts over at 0;
  // a level too high to be raised is kept at the top rather than lost.
  const std::int64_t stored = StoredValue::Int64(pp_currentLevel).value_or(0);
  if (stored < 0) {
    roll::log::Warn("progress", "\"{}\" holds {}, below 0; starting at level 0", pp_currentLevel, stored);
    currentLevel = 0;
  } else if (stored > kMaxLevel) {
    roll::log::Warn("progress", "\"{}\" holds {}, above the highest level; using {}", pp_currentLevel, stored,
                    kMaxLevel);
    currentLevel = kMaxLevel;
  } else {
    currentLevel = static_cast<int>(stored);
  }
}

void LevelsSO::LoadlLevel() {
  roll::ObjectTemplate* world = CurrentWorldTemplate();
  ROLL_ASSERT(world, "the current world has no template");
  roll::Instantiate(*world);
}

void LevelsSO::LevelUp() {
  if (currentLevel >= kMaxLevel) {
    roll::log::Warn("progress", "level {} is the highest; it stays", currentLevel);
    return;
  }
  currentLevel += 1;
  roll::Prefs::SetInt(pp_currentLevel, currentLevel);
}

bool LevelsSO::TakeFirstRaceAtLevel() {
  if (anyOpened && openedLevel == currentLevel) return false;
  anyOpened = true;
  openedLevel = currentLevel;
  return true;
}

int LevelsSO::WorldLevel() const {
  ROLL_ASSERT(!levels.empty(), "LevelsSO has no worlds");
  const int worlds = static_cast<int>(levels.size());
  // The remainder is taken non-negative, so a negative level read from a damaged store still
  // names a world instead of an index before the list.
  const int r = currentLevel % worlds;
  return r < 0 ? r + worlds : r;
}

int LevelsSO::LoopCount() const {
  ROLL_ASSERT(!levels.empty(), "LevelsSO has no worlds");
  const int worlds = static_cast<int>(levels.size());
  const int q = currentLevel / worlds;
  return (currentLevel % worlds < 0) ? q - 1 : q;
}

const Level& LevelsSO::CurrentLevel() const { return levels[static_cast<std::size_t>(WorldLevel())]; }

roll::ObjectTemplate* LevelsSO::CurrentWorldTemplate() const { return CurrentLevel().WorldTemplate(); }

const std::string& LevelsSO::CurrentWorldImage() const { return CurrentLevel().LevelWorldImage(); }

roll::Sprite* LevelsSO::CurrentWorldSprite() const { return CurrentLevel().WorldImageSprite(); }

const BotTuning& LevelsSO::CurrentBotTuning() const { return CurrentLevel().bots; }

void LevelsSO::Reflect(roll::TypeBuilder<LevelsSO>& t) {
  t.Field("currentLevel", &LevelsSO::currentLevel)
      .Field("levels", &LevelsSO::levels)
      .NonEmpty()
      .Field("moneyEarnings", &LevelsSO::moneyEarnings)
      .Range(0, ResourceSystem::Resource::kMaxAmount);
}

ROLL_ASSET(LevelsSO, roll::Asset)
