#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

/// The language row of the settings popup: shows the language the game speaks, in its own
/// name ("Deutsch", "日本語"), and each press goes on to the next language of the list. The
/// choice is kept in the store under "Language" (a language code; absent: the system's
/// language) and takes effect at once, every label reading its text again.
class LanguageSettings : public roll::Component {
public:
  static constexpr const char* kKey = "Language";

  /// Shows the language's name.
  roll::Ref<roll::Text> languageName;
  /// Plays the click; may be empty.
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void OnEnable() override;
  /// The row's press handler.
  void OnPressLanguageButton();

  /// The language at start: the stored choice when the list has it, else the system's.
  static void ApplyStoredLanguage();
  /// The language after `current` in the list, round to the first.
  static std::string NextLanguage(const std::string& current);

  static void Reflect(roll::TypeBuilder<LanguageSettings>& t);

private:
  void ShowLanguage();
};
