/*
 * Drives the music on/off button. Awake only shows the icon that fits the stored flag and leaves
 * the player's mute alone; a click changes mute, icon and stored flag together, then plays the
 * click sound.
 */
#include "game/Audio/AmbianceMusicSettings.h"

#include "game/Audio/AmbianceMusicController.h"
#include "game/Audio/SettingsToggle.h"

#include "engine/content/Reflection.h"

using namespace roll;
using AmbianceMusicSystem::AmbianceMusicController;

void AmbianceMusicSettings::Awake() { InitializeAmbianceMusicSettings(); }

void AmbianceMusicSettings::InitializeAmbianceMusicSettings() {
  // A stored value other than 0 or 1 leaves both icons as the scene set them.
  const int stored = GetAmbianceMusicSettings();
  if (stored == 0)
    SettingsToggle::ShowIcon(ambianceMusicOn.get(), ambianceMusicOff.get());
  else if (stored == 1)
    SettingsToggle::ShowIcon(ambianceMusicOff.get(), ambianceMusicOn.get());
}

int AmbianceMusicSettings::GetAmbianceMusicSettings() const { return SettingsToggle::Load(kKey); }
void AmbianceMusicSettings::SetAmbianceMusicSettings(int value) const { SettingsToggle::Save(kKey, value); }

void AmbianceMusicSettings::AmbianceMusicOn() {
  // Without a music player the icon still changes, and the click handler still saves the choice.
  if (auto* music = AmbianceMusicController::instance()) music->MuteSwitch(false);
  SettingsToggle::ShowIcon(ambianceMusicOn.get(), ambianceMusicOff.get());
}

void AmbianceMusicSettings::AmbianceMusicOff() {
  if (auto* music = AmbianceMusicController::instance()) music->MuteSwitch(true);
  SettingsToggle::ShowIcon(ambianceMusicOff.get(), ambianceMusicOn.get());
}

void AmbianceMusicSettings::OnClickAmbianceMusicSettings() {
  if (GetAmbianceMusicSettings() == 1) {
    AmbianceMusicOn();
    // The other case must stay an else: a separate check would read the 0 just saved and switch
    // the music off again in the same click.
    SetAmbianceMusicSettings(0);
  } else if (GetAmbianceMusicSettings() == 0) {
    AmbianceMusicOff();
    SetAmbianceMusicSettings(1);
  }
  SettingsToggle::PlayClick(audioSource.get(), clickSound.get());
}

void AmbianceMusicSettings::Reflect(TypeBuilder<AmbianceMusicSettings>& t) {
  t.Field("ambianceMusicOn", &AmbianceMusicSettings::ambianceMusicOn)
      .Field("ambianceMusicOff", &AmbianceMusicSettings::ambianceMusicOff)
      .Field("audioSource", &AmbianceMusicSettings::audioSource)
      .Field("clickSound", &AmbianceMusicSettings::clickSound)
      .Operation("OnClickAmbianceMusicSettings", &AmbianceMusicSettings::OnClickAmbianceMusicSettings);
}

ROLL_COMPONENT(AmbianceMusicSettings, roll::Component)
