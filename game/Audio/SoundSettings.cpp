/*
 * Applies and remembers the player's sound choice. At creation the stored value picks the icon; a
 * press reads that value again, sets the listener volume and the icon to the opposite state, then
 * stores it. The component keeps no copy of the choice, so the store decides what the next press
 * does.
 */
#include "game/Audio/SoundSettings.h"

#include "game/Audio/SettingsToggle.h"

#include "engine/audio/AudioListener.h"
#include "engine/content/Reflection.h"

using namespace roll;

void SoundSettings::Awake() { InitializeSoundSettings(); }

void SoundSettings::InitializeSoundSettings() {
  const int stored = LoadSoundSettings();
  if (stored == 0)
    SettingsToggle::ShowIcon(soundOn.get(), soundOff.get());
  else if (stored == 1)
    SettingsToggle::ShowIcon(soundOff.get(), soundOn.get());
}

int SoundSettings::LoadSoundSettings() const { return SettingsToggle::Load(kKey); }
void SoundSettings::SaveSoundSettings(int value) const { SettingsToggle::Save(kKey, value); }

void SoundSettings::SoundOn() {
  AudioListener::SetVolume(1);
  SettingsToggle::ShowIcon(soundOn.get(), soundOff.get());
}

void SoundSettings::SoundOff() {
  AudioListener::SetVolume(0);
  SettingsToggle::ShowIcon(soundOff.get(), soundOn.get());
}

void SoundSettings::OnClickSoundSettings() {
  // The two tests must stay one if/else chain: with 1 stored, the first branch saves 0, and a
  // separate second test would read that 0 and switch the sound off again.
  if (LoadSoundSettings() == 1) {
    SoundOn();
    SaveSoundSettings(0);
  } else if (LoadSoundSettings() == 0) {
    SoundOff();
    SaveSoundSettings(1);
  }
  // After the volume change: silent when sound has just gone off, heard when it came back.
  SettingsToggle::PlayClick(audioSource.get(), clickSound.get());
}

void SoundSettings::Reflect(TypeBuilder<SoundSettings>& t) {
  t.Field("soundOn", &SoundSettings::soundOn)
      .Field("soundOff", &SoundSettings::soundOff)
      .Field("audioSource", &SoundSettings::audioSource)
      .Field("clickSound", &SoundSettings::clickSound)
      .Operation("OnClickSoundSettings", &SoundSettings::OnClickSoundSettings);
}

ROLL_COMPONENT(SoundSettings, roll::Component)
