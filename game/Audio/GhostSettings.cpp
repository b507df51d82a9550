#include "game/Audio/GhostSettings.h"

#include "game/Audio/SettingsToggle.h"
#include "game/Race/BestRun.h"

#include "engine/content/Reflection.h"

using namespace roll;

void GhostSettings::Awake() {
  const int stored = SettingsToggle::Load(BestRun::kGhostSettingsKey);
  if (stored == 0)
    SettingsToggle::ShowIcon(_ghostOn.get(), _ghostOff.get());
  else if (stored == 1)
    SettingsToggle::ShowIcon(_ghostOff.get(), _ghostOn.get());
}

void GhostSettings::OnPressGhostSettingsButton() {
  const int stored = SettingsToggle::Load(BestRun::kGhostSettingsKey);
  if (stored == 1) {
    SettingsToggle::Save(BestRun::kGhostSettingsKey, 0);
    SettingsToggle::ShowIcon(_ghostOn.get(), _ghostOff.get());
  } else if (stored == 0) {
    SettingsToggle::Save(BestRun::kGhostSettingsKey, 1);
    SettingsToggle::ShowIcon(_ghostOff.get(), _ghostOn.get());
  }
  SettingsToggle::PlayClick(audioSource.get(), clickSound.get());
}

// clang-format off
void GhostSettings::Reflect(TypeBuilder<GhostSettings>& t) {
  t.Field("_ghostOn", &GhostSettings::_ghostOn)
      .Field("_ghostOff", &GhostSettings::_ghostOff)
      .Field("audioSource", &GhostSettings::audioSource)
      .Field("clickSound", &GhostSettings::clickSound)
      .Operation("OnPressGhostSettingsButton", &GhostSettings::OnPressGhostSettingsButton);
}
// clang-format on

ROLL_COMPONENT(GhostSettings, roll::Component)
