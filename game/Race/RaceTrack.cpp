#include "game/Race/RaceTrack.h"

#include "game/Race/RaceManager.h"

void RaceTrack::Awake() {
  if (RaceManager* manager = RaceManager::instance()) manager->UseTrack(*this);
}

void RaceTrack::Reflect(roll::TypeBuilder<RaceTrack>& t) {
  t.Field("spawnLocationsParent", &RaceTrack::spawnLocationsParent)
      .Field("checkpointsParent", &RaceTrack::checkpointsParent)
      .Field("finalLine", &RaceTrack::finalLine);
}

ROLL_COMPONENT(RaceTrack, roll::Component)
