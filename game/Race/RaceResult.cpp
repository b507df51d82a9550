#include "game/Race/RaceResult.h"

#include "game/Progress/LevelsSO.h"
#include "game/Progress/Resource.h"
#include "game/Progress/StoredValue.h"
#include "game/Race/RaceActions.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <limits>

using namespace roll;

void RaceResult::Record(int position, LevelsSO* levelUp, bool unfinished) {
  RaceActions::isFinishRace = true;
  RaceActions::finishPosition = position;
  RaceActions::isPlayerUnfinished = unfinished;
  const bool stored = Prefs::Transaction([&] {
    if (levelUp) levelUp->LevelUp();
    const bool mark = unfinished ? Prefs::SetInt(kPendingUnfinishedKey, 1) : Prefs::DeleteKey(kPendingUnfinishedKey);
    return Prefs::SetInt(kPendingPlaceKey, position) && mark;
  });
  if (!stored) log::Error("progress", "could not store the race result (place {})", position + 1);
}

void RaceResult::Restore() {
  if (RaceActions::isFinishRace || !Prefs::HasKey(kPendingPlaceKey)) return;
  if (std::optional<int> place = StoredValue::Int(kPendingPlaceKey, 0, std::numeric_limits<int>::max())) {
    RaceActions::isFinishRace = true;
    RaceActions::finishPosition = *place;
    RaceActions::isPlayerUnfinished = Prefs::GetInt(kPendingUnfinishedKey, 0) == 1;
    log::Info("progress", "a reward for place {} waits from the last run", *place + 1);
    return;
  }
  Prefs::Transaction([] { return Prefs::DeleteKey(kPendingPlaceKey) && Prefs::DeleteKey(kPendingUnfinishedKey); });
}

bool RaceResult::Claim(ResourceSystem::Resource* money, float reward) {
  RaceActions::isFinishRace = false;
  RaceActions::isPlayerUnfinished = false;
  RaceActions::finishPosition = 0;
  const bool stored = Prefs::Transaction([&] {
    if (money) money->IncreaseResource(reward);
    return Prefs::DeleteKey(kPendingPlaceKey) && Prefs::DeleteKey(kPendingUnfinishedKey);
  });
  if (!stored) log::Error("progress", "could not store the claimed reward of {}", reward);
  return stored;
}
