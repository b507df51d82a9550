// The language setting: stored, applied at start, chosen in the settings popup.
#include "game/Audio/PlayerSettingsInitialize.h"
#include "game/Core/GameState.h"
#include "game/UI/LanguageSettings.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class LanguageSetting : public ::testing::Test {
protected:
  LanguageSetting() {
    ResetGameState();
    Prefs::DeleteAll();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Localization::SetSystemLanguagesProvider([this] { return system; });
  }
  ~LanguageSetting() override {
    ResetGameState();
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
  }
  std::vector<std::string> system{"ru_RU.UTF-8"};
};

}  // namespace

TEST_F(LanguageSetting, TheStoredChoiceWinsOverTheSystemsAtStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "ru"},    // nothing stored: the system's
      {"ja", "ja"},  // the player's choice
      {"xx", "ru"},  // a language this build lacks: the system's, and the choice is kept
      {"pt-BR", "pt-BR"}};
  for (auto [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    Localization::SetLanguage("en");
    if (*stored) Prefs::SetString(LanguageSettings::kKey, stored);
    // The boot scene's settings are applied at its creation.
    GameObject::Create("Settings")->AddComponent<PlayerSettingsInitialize>();
    EXPECT_EQ(Localization::Current(), shown);
    if (*stored) {
      EXPECT_EQ(Prefs::GetString(LanguageSettings::kKey), stored);
    }
    Prefs::DeleteAll();
  }
  system = {"C"};
  Localization::SetLanguage("de");
  LanguageSettings::ApplyStoredLanguage();
  EXPECT_EQ(Localization::Current(), "en");
}

TEST_F(LanguageSetting, EachPressShowsAndStoresTheNextLanguageAndLabelsFollowAtOnce) {
  Localization::EnsureLoaded();
  Localization::SetLanguage("en");
  GameObject* row = GameObject::Create("Language");
  row->AddComponent<RectTransform>();
  GameObject* value = GameObject::Create("Value", row->transform());
  value->AddComponent<RectTransform>();
  auto* name = value->AddComponent<Text>();
  GameObject* other = GameObject::Create("Race Button");
  other->AddComponent<RectTransform>();
  auto* race = other->AddComponent<Text>();
  race->SetKey("menu.race");
  auto* setting = row->AddComponent<LanguageSettings>();
  setting->languageName = Ref<Text>(name);
  setting->OnEnable();
  EXPECT_EQ(name->text(), "English");

  setting->OnPressLanguageButton();
  EXPECT_EQ(Localization::Current(), "de");
  EXPECT_EQ(Prefs::GetString(LanguageSettings::kKey), "de");
  EXPECT_EQ(name->text(), "Deutsch");
  EXPECT_EQ(race->text(), "RENNEN");
  // Round the list and back to the first.
  const std::size_t count = Localization::Languages().size();
  for (std::size_t i = 1; i < count; ++i) setting->OnPressLanguageButton();
  EXPECT_EQ(Localization::Current(), "en");
  EXPECT_EQ(race->text(), "RACE");
  EXPECT_EQ(LanguageSettings::NextLanguage("zh-Hans"), "en");
  EXPECT_EQ(LanguageSettings::NextLanguage("nothing"), "en");
}
