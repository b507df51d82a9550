#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <string_view>

/// What the three settings toggles (sound, music, vibration) share: the stored off flag and
/// the on/off icons.
namespace SettingsToggle {

/// The stored flag: 0 (also when absent) means on, 1 off; other values are left alone by everyone.
int Load(std::string_view key);
void Save(std::string_view key, int value);
/// Hides the other icon, then shows `shown`. Either may be empty.
void ShowIcon(roll::GameObject* shown, roll::GameObject* hidden);
/// The toggle's click, as a one-shot over whatever the source plays; nothing without both.
void PlayClick(roll::AudioSource* source, roll::AudioClip* click);

}  // namespace SettingsToggle
