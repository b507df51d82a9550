#include "game/UI/AccessSettings.h"

#include "game/Core/KeyBindings.h"

#include "engine/content/Reflection.h"

using namespace roll;

void AccessSettings::OnEnable() {
  if (status) status->SetText("");
}

void AccessSettings::OnPressResetKeys() {
  PlayClick();
  KeyBindings::ResetToDefaults();
  if (status) status->SetText("");
}

void AccessSettings::PlayClick() {
  if (audioSource && clickSound) audioSource->PlayOneShot(clickSound.get());
}

// clang-format off
void AccessSettings::Reflect(TypeBuilder<AccessSettings>& t) {
  t.Field("status", &AccessSettings::status)
      .Field("audioSource", &AccessSettings::audioSource)
      .Field("clickSound", &AccessSettings::clickSound)
      .Operation("OnPressResetKeys", &AccessSettings::OnPressResetKeys);
}
// clang-format on

ROLL_COMPONENT(AccessSettings, roll::Component)
