// The access settings: keys chosen for the race's actions (refused when taken or kept by the
// game), stored and applied at start; the popup's rows.
#include "MenuScene.h"

#include "game/Audio/PlayerSettingsInitialize.h"
#include "game/Core/DebugFunction.h"
#include "game/Core/KeyBindings.h"
#include "game/UI/AccessSettings.h"
#include "game/UI/AccessUIController.h"
#include "game/UI/GamepadShortcuts.h"
#include "game/UI/KeyRemapRow.h"
#include "game/UI/SettingsUIController.h"

#include "engine/core/Application.h"
#include "engine/i18n/Localization.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"

using namespace roll;

namespace {

using KeyBindings::Outcome;

class AccessSettingsTest : public MenuScene {
protected:
  AccessSettingsTest() { Input::SetSource(&script); }
  ~AccessSettingsTest() override {
    Input::SetSource(nullptr);
    Application::Reset();
  }
  static void ApplyAtStart() { GameObject::Create("Settings")->AddComponent<PlayerSettingsInitialize>(); }

  ScriptedInputSource script;
};

}  // namespace

TEST_F(AccessSettingsTest, AKeyTakenByAnotherActionOrKeptByTheGameIsRefused) {
  struct Case {
    KeyAction action;
    KeyCode key;
    Outcome outcome;
    KeyAction holder;
  };
  const Case cases[] = {
      {KeyAction::Left, KeyCode::D, Outcome::Taken, KeyAction::Right},
      {KeyAction::Restart, KeyCode::W, Outcome::Taken, KeyAction::Forward},
      {KeyAction::Left, KeyCode::Escape, Outcome::Reserved, KeyAction::Count},
      {KeyAction::Forward, KeyCode::F11, Outcome::Reserved, KeyAction::Count},
      {KeyAction::Back, KeyCode::Return, Outcome::Reserved, KeyAction::Count},
      {KeyAction::Back, KeyCode::GamepadA, Outcome::Reserved, KeyAction::Count},
      {KeyAction::Back, KeyCode::None, Outcome::Reserved, KeyAction::Count},
      {KeyAction::Left, KeyCode::A, Outcome::Bound, KeyAction::Count},  // its own key again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyCodeName(c.key)));
    const KeyCode before = KeyBindings::Key(c.action);
    const KeyBindings::BindResult result = KeyBindings::Bind(c.action, c.key);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == Outcome::Bound) continue;
    EXPECT_EQ(result.holder, c.holder);
    EXPECT_EQ(KeyBindings::Key(c.action), before);
    EXPECT_FALSE(Prefs::HasKey(KeyBindings::StoreKey(c.action)));
  }
  // A key given up by one action is free for another.
  EXPECT_EQ(KeyBindings::Bind(KeyAction::Right, KeyCode::RightArrow).outcome, Outcome::Bound);
  EXPECT_EQ(KeyBindings::Bind(KeyAction::Restart, KeyCode::D).outcome, Outcome::Bound);
  EXPECT_EQ(Prefs::GetString("Key Restart"), "D");
  KeyBindings::ResetToDefaults();
  EXPECT_EQ(KeyBindings::Key(KeyAction::Restart), KeyCode::R);
  EXPECT_EQ(KeyBindings::Key(KeyAction::Right), KeyCode::D);
  EXPECT_FALSE(Prefs::HasKey("Key Restart"));
}

TEST_F(AccessSettingsTest, TheStoredKeysAreAppliedAtStartAndFaultyOnesGiveTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored;
    std::array<KeyCode, kKeyActionCount> keys;  // left, right, forward, back, restart
  };
  using K = KeyCode;
  const Case cases[] = {
      {"nothing stored", {}, {K::A, K::D, K::W, K::S, K::R}},
      {"arrows and space",
       {{"Key Left", "LeftArrow"},
        {"Key Right", "RightArrow"},
        {"Key Forward", "UpArrow"},
        {"Key Back", "DownArrow"},
        {"Key Restart", "Space"}},
       {K::LeftArrow, K::RightArrow, K::UpArrow, K::DownArrow, K::Space}},
      {"a name no key has, and a reserved key",
       {{"Key Left", "Banana"}, {"Key Back", "Escape"}},
       {K::A, K::D, K::W, K::S, K::R}},
      {"two actions on one key: the later goes back",
       {{"Key Left", "J"}, {"Key Restart", "J"}},
       {K::J, K::D, K::W, K::S, K::R}},
      {"a chosen key on another's default", {{"Key Restart", "A"}}, {K::A, K::D, K::W, K::S, K::R}},
      {"a swap", {{"Key Left", "D"}, {"Key Right", "A"}}, {K::D, K::A, K::W, K::S, K::R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    KeyBindings::Forget();
    for (auto [key, value] : c.stored) Prefs::SetString(key, value);
    ApplyAtStart();
    for (int i = 0; i < kKeyActionCount; ++i) EXPECT_EQ(KeyBindings::Key(static_cast<KeyAction>(i)), c.keys[i]) << i;
  }
}

TEST_F(AccessSettingsTest, ARowWaitsForAKeyRefusesATakenOneAndEscapeGivesUpWithoutQuitting) {
  Localization::EnsureLoaded();
  Localization::SetLanguage("en");
  Open();
  GameObject::Create("Debug")->AddComponent<DebugFunction>();
  auto* settings = Find("Settings Popup")->GetComponent<SettingsUIController>();
  settings->AppearAnimation();
  Seconds(1);
  GameObject* access = Find("Settings Popup/Access Popup");
  ASSERT_NE(access, nullptr);
  access->GetComponent<AccessUIController>()->AppearAnimation();
  Seconds(1);
  auto* row = Find("Settings Popup/Access Popup/Panel/Key Left")->GetComponent<KeyRemapRow>();
  auto* value = Find("Settings Popup/Access Popup/Panel/Key Left/Value")->GetComponent<Text>();
  auto* status = Find("Settings Popup/Access Popup/Panel/Status")->GetComponent<Text>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(value->text(), "A");

  auto press = [&](KeyCode key) {
    const std::int64_t now = Time::frameCount();
    script.KeyDown(now + 1, key);
    script.KeyUp(now + 2, key);
    loop.RunFrames(3);
  };
  row->OnPressKeyRow();
  EXPECT_EQ(value->text(), "Press a key");
  EXPECT_TRUE(KeyBindings::Capturing());
  press(KeyCode::W);
  EXPECT_EQ(status->text(), "W is already used for Forward");
  EXPECT_EQ(value->text(), "A");
  EXPECT_FALSE(KeyBindings::Capturing());

  row->OnPressKeyRow();
  press(KeyCode::Escape);
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(value->text(), "A");

  row->OnPressKeyRow();
  press(KeyCode::Alpha1);
  EXPECT_EQ(value->text(), "1");
  EXPECT_EQ(Prefs::GetString("Key Left"), "Alpha1");

  Find("Settings Popup/Access Popup/Panel")->GetComponent<AccessSettings>()->OnPressResetKeys();
  loop.RunFrame();
  EXPECT_EQ(value->text(), "A");
  // Escape outside a choice still leaves the game.
  press(KeyCode::Escape);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(AccessSettingsTest, ThePadsBClosesTheAccessPopupBeforeTheSettings) {
  Open();
  GameObject::Create("Gamepad")->AddComponent<GamepadShortcuts>();
  auto* settings = Find("Settings Popup")->GetComponent<SettingsUIController>();
  auto* access = Find("Settings Popup/Access Popup")->GetComponent<AccessUIController>();
  settings->AppearAnimation();
  Seconds(1);
  access->AppearAnimation();
  Seconds(1);
  auto pressB = [&] {
    script.KeyDown(Time::frameCount() + 1, KeyCode::GamepadB);
    script.KeyUp(Time::frameCount() + 2, KeyCode::GamepadB);
    Seconds(1);
  };
  pressB();
  EXPECT_FALSE(access->IsOpen());
  EXPECT_TRUE(settings->parent->activeInHierarchy());
  pressB();
  EXPECT_FALSE(settings->parent->activeInHierarchy());
  // Opened again, the settings show without the access popup over them.
  settings->AppearAnimation();
  Seconds(1);
  EXPECT_FALSE(access->IsOpen());
}

TEST_F(AccessSettingsTest, TextSizeAndReducedMotionAreStoredAndAppliedAtStart) {
  Localization::EnsureLoaded();
  Localization::SetLanguage("en");
  Open();
  Text* title = Find("Settings Popup/Panel/Header/Title")->GetComponent<Text>();
  const float width100 = title->PreferredWidth();
  auto* settings = Find("Settings Popup")->GetComponent<SettingsUIController>();
  Transform* panel = Find("Settings Popup/Panel")->transform();
  // How far the settings panel grows past its size while it opens.
  auto openingPeak = [&] {
    settings->AppearAnimation();
    float peak = 0;
    for (int f = 0; f < 50; ++f) {
      loop.RunFrame();
      peak = std::max(peak, panel->localScale().x);
    }
    settings->DisappearAnimation();
    Seconds(1);
    return peak;
  };
  EXPECT_GT(openingPeak(), 1.02f) << "the popup overshoots by default";

  Prefs::SetInt("Text Size", 150);
  Prefs::SetInt("Reduced Motion", 1);
  ApplyAtStart();
  EXPECT_TRUE(Tweens::reducedMotion());
  EXPECT_NEAR(title->PreferredWidth(), width100 * 1.5f, width100 * 0.02f);
  EXPECT_LE(openingPeak(), 1.0f);

  // The rows show the choices and change them, stored, at once.
  settings->AppearAnimation();
  Find("Settings Popup/Access Popup")->GetComponent<AccessUIController>()->AppearAnimation();
  Seconds(1);
  auto* access = Find("Settings Popup/Access Popup/Panel")->GetComponent<AccessSettings>();
  auto value = [&](const char* row) {
    return Find(std::string("Settings Popup/Access Popup/Panel/") + row + "/Value")->GetComponent<Text>()->text();
  };
  EXPECT_EQ(value("Text Size"), "150%");
  EXPECT_EQ(value("Reduced Motion"), "On");
  access->OnPressTextSize();
  access->OnPressReducedMotion();
  loop.RunFrame();
  EXPECT_EQ(value("Text Size"), "100%");
  EXPECT_EQ(value("Reduced Motion"), "Off");
  EXPECT_EQ(Prefs::GetInt("Text Size"), 100);
  EXPECT_EQ(Prefs::GetInt("Reduced Motion"), 0);
  EXPECT_FALSE(Tweens::reducedMotion());
  EXPECT_NEAR(title->PreferredWidth(), width100, 0.5f);

  // A stored size the game does not offer is read as 100 %.
  Prefs::SetInt("Text Size", 400);
  ApplyAtStart();
  EXPECT_EQ(UiTheme::textScale(), 1.0f);
}
