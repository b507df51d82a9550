#include "game/UI/PauseCover.h"

#include "engine/content/Reflection.h"
#include "engine/platform/AppLifecycle.h"

using namespace roll;

void PauseCover::Awake() {
  PersistentSingleton<PauseCover>::Awake();
  if (IsDuplicate()) return;
  Refresh();
}

void PauseCover::Update() { Refresh(); }

void PauseCover::Refresh() {
  const bool paused = AppLifecycle::paused();
  if (cover->activeSelf() != paused) cover->SetActive(paused);
}

void PauseCover::Reflect(TypeBuilder<PauseCover>& t) { t.Field("cover", &PauseCover::cover).Required(); }

ROLL_COMPONENT(PauseCover, roll::Component)
