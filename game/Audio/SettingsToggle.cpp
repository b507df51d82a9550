/*
 * Holds the storage, icon and click helpers that the settings toggles share.
 */
#include "game/Audio/SettingsToggle.h"

#include "engine/storage/Prefs.h"

namespace SettingsToggle {

int Load(std::string_view key) { return roll::Prefs::GetInt(key, 0); }

void Save(std::string_view key, int value) { roll::Prefs::SetInt(key, value); }

void ShowIcon(roll::GameObject* shown, roll::GameObject* hidden) {
  // Hiding first keeps both icons from being active at once during the switch.
  if (hidden) hidden->SetActive(false);
  if (shown) shown->SetActive(true);
}

void PlayClick(roll::AudioSource* source, roll::AudioClip* click) {
  if (source && click) source->PlayOneShot(click);
}

}  // namespace SettingsToggle
