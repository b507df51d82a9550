#include "game/UI/AccessSettings.h"

#include "game/Core/KeyBindings.h"

#include "engine/content/Reflection.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTheme.h"

#include <array>

using namespace roll;

namespace {

constexpr std::array<int, 3> kTextSizes{100, 125, 150};

bool StoredFlag(const char* key) { return Prefs::GetInt(key, 0) == 1; }

void ShowOnOff(Text* text, bool on) {
  if (text) text->SetKey(on ? "common.on" : "common.off");
}

}  // namespace

int AccessSettings::StoredTextSize() {
  const int stored = Prefs::GetInt(kTextSizeKey, 100);
  for (int size : kTextSizes)
    if (size == stored) return size;
  return 100;
}

int AccessSettings::NextTextSize(int percent) {
  for (std::size_t i = 0; i < kTextSizes.size(); ++i)
    if (kTextSizes[i] == percent) return kTextSizes[(i + 1) % kTextSizes.size()];
  return kTextSizes.front();
}

void AccessSettings::ApplyStored() {
  UiTheme::SetTextScale(static_cast<float>(StoredTextSize()) / 100.0f);
  Tweens::SetReducedMotion(StoredFlag(kReducedMotionKey));
}

void AccessSettings::OnEnable() {
  if (status) status->SetText("");
  ShowValues();
}

void AccessSettings::OnPressTextSize() {
  PlayClick();
  Prefs::SetInt(kTextSizeKey, NextTextSize(StoredTextSize()));
  ApplyStored();
  ShowValues();
}

void AccessSettings::OnPressReducedMotion() {
  PlayClick();
  Prefs::SetInt(kReducedMotionKey, StoredFlag(kReducedMotionKey) ? 0 : 1);
  ApplyStored();
  ShowValues();
}

void AccessSettings::OnPressResetKeys() {
  PlayClick();
  KeyBindings::ResetToDefaults();
  if (status) status->SetText("");
}

void AccessSettings::ShowValues() {
  if (textSizeValue)
    textSizeValue->SetLocalized(LocalText("access.percent").With("n", static_cast<long long>(StoredTextSize())));
  ShowOnOff(reducedMotionValue.get(), StoredFlag(kReducedMotionKey));
}

void AccessSettings::PlayClick() {
  if (audioSource && clickSound) audioSource->PlayOneShot(clickSound.get());
}

// clang-format off
void AccessSettings::Reflect(TypeBuilder<AccessSettings>& t) {
  t.Field("textSizeValue", &AccessSettings::textSizeValue)
      .Field("reducedMotionValue", &AccessSettings::reducedMotionValue)
      .Field("status", &AccessSettings::status)
      .Field("audioSource", &AccessSettings::audioSource)
      .Field("clickSound", &AccessSettings::clickSound)
      .Operation("OnPressTextSize", &AccessSettings::OnPressTextSize)
      .Operation("OnPressReducedMotion", &AccessSettings::OnPressReducedMotion)
      .Operation("OnPressResetKeys", &AccessSettings::OnPressResetKeys);
}
// clang-format on

ROLL_COMPONENT(AccessSettings, roll::Component)
