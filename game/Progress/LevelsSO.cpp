#include "game/Progress/LevelsSO.h"

#include "game/Progress/StoredValue.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

LevelsSO::LevelsSO() : pp_currentLevel("CurrentLevel") {}

void LevelsSO::Initialize() {
  if (!roll::Prefs::HasKey(pp_currentLevel)) {
    currentLevel = 0;
    roll::Prefs::SetInt(pp_currentLevel, 0);
    return;
  }
  // A negative level or a value of another type (a damaged or edited store) starts over at 0.
  currentLevel = StoredValue::Int(pp_currentLevel, 0).value_or(0);
}

void LevelsSO::LoadlLevel() {
  roll::ObjectTemplate* world = CurrentWorldTemplate();
  ROLL_ASSERT(world, "the current world has no template");
  roll::Instantiate(*world);
}

void LevelsSO::LevelUp() {
  currentLevel += 1;
  roll::Prefs::SetInt(pp_currentLevel, currentLevel);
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

void LevelsSO::Reflect(roll::TypeBuilder<LevelsSO>& t) {
  t.Field("currentLevel", &LevelsSO::currentLevel)
      .Field("levels", &LevelsSO::levels).NonEmpty()
      .Field("moneyEarnings", &LevelsSO::moneyEarnings);
}

ROLL_ASSET(LevelsSO, roll::Asset)
