#include "game/UI/LanguageSettings.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/Prefs.h"

#include <algorithm>

using namespace roll;

void LanguageSettings::ApplyStoredLanguage() {
  if (!Localization::EnsureLoaded()) return;
  const std::string stored = Prefs::GetString(kKey, "");
  if (!stored.empty() && Localization::SetLanguage(stored)) return;
  // A code the list no longer has (or none) leaves the choice to the system; the stored value
  // stays for a later build that has it again.
  if (!stored.empty()) log::Warn("settings", "the stored language '{}' is not in the game; using the system's", stored);
  Localization::SetLanguage(Localization::Match(Localization::SystemLanguages()));
}

std::string LanguageSettings::NextLanguage(const std::string& current) {
  const std::vector<std::string> languages = Localization::Languages();
  if (languages.empty()) return current;
  const auto it = std::find(languages.begin(), languages.end(), current);
  if (it == languages.end() || it + 1 == languages.end()) return languages.front();
  return *(it + 1);
}

void LanguageSettings::OnEnable() { ShowLanguage(); }

void LanguageSettings::OnPressLanguageButton() {
  if (audioSource && clickSound) audioSource->PlayOneShot(clickSound.get());
  const std::string next = NextLanguage(Localization::Current());
  if (!Localization::SetLanguage(next)) return;
  Prefs::SetString(kKey, next);
  ShowLanguage();
}

void LanguageSettings::ShowLanguage() {
  if (!languageName) return;
  const StringTable* table = Localization::Table(Localization::Current());
  languageName->SetText(table ? table->name() : Localization::Current());
}

// clang-format off
void LanguageSettings::Reflect(TypeBuilder<LanguageSettings>& t) {
  t.Field("languageName", &LanguageSettings::languageName).Required()
      .Field("audioSource", &LanguageSettings::audioSource)
      .Field("clickSound", &LanguageSettings::clickSound)
      .Operation("OnPressLanguageButton", &LanguageSettings::OnPressLanguageButton);
}
// clang-format on

ROLL_COMPONENT(LanguageSettings, roll::Component)
