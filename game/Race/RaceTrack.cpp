#include "game/Race/RaceTrack.h"

#include "game/Race/RaceManager.h"

void RaceTrack::Awake() {
  if (RaceManager* manager = RaceManager::instance()) manager->UseTrack(*this);
}

void RaceTrack::Reflect(roll::TypeBuilder<RaceTrack>& t) {
  t.Field("spawnLocationsParent", &RaceTrack::spawnLocationsParent)
      .Required()
      .Field("checkpointsParent", &RaceTrack::checkpointsParent)
      .Required()
      .Field("finalLine", &RaceTrack::finalLine)
      .Required();
}

ROLL_COMPONENT(RaceTrack, roll::Component)
