#include "game/UI/KeyRemapRow.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"

using namespace roll;

void KeyRemapRow::OnEnable() { ShowKey(); }

void KeyRemapRow::OnDisable() {
  // A popup closed while a row waits leaves the keys as they were.
  if (capturing_) Finish();
}

void KeyRemapRow::OnPressKeyRow() {
  if (audioSource && clickSound) audioSource->PlayOneShot(clickSound.get());
  if (status) status->SetText("");
  capturing_ = true;
  // The key or button that pressed the row (Return, a pad's A) went down in this frame.
  pressFrame_ = Time::frameCount();
  KeyBindings::SetCapturing(true);
  if (keyName) keyName->SetKey("access.pressKey");
}

void KeyRemapRow::Update() {
  if (!capturing_) {
    if (KeyBindings::Key(action) != shown_) ShowKey();
    return;
  }
  if (Time::frameCount() == pressFrame_ || !Input::anyKeyDown()) return;
  if (Input::GetKeyDown(KeyCode::Escape)) return Finish();
  for (int k = 1; k < kKeyCodeCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    if (!Input::GetKeyDown(key)) continue;
    const KeyBindings::BindResult result = KeyBindings::Bind(action, key);
    if (status && result.outcome == KeyBindings::Outcome::Reserved)
      status->SetLocalized(LocalText("access.keyReserved").With("key", KeyBindings::KeyLabel(key)));
    else if (status && result.outcome == KeyBindings::Outcome::Taken)
      status->SetLocalized(LocalText("access.keyTaken")
                               .With("key", KeyBindings::KeyLabel(key))
                               .With("action", Localization::Get(std::string(KeyBindings::TextKey(result.holder)))));
    return Finish();
  }
}

void KeyRemapRow::Finish() {
  capturing_ = false;
  KeyBindings::SetCapturing(false);
  ShowKey();
}

void KeyRemapRow::ShowKey() {
  shown_ = KeyBindings::Key(action);
  if (keyName) keyName->SetText(KeyBindings::KeyLabel(shown_));
}

// clang-format off
void KeyRemapRow::Reflect(TypeBuilder<KeyRemapRow>& t) {
  t.Field("action", &KeyRemapRow::action)
      .Field("keyName", &KeyRemapRow::keyName).Required()
      .Field("status", &KeyRemapRow::status)
      .Field("audioSource", &KeyRemapRow::audioSource)
      .Field("clickSound", &KeyRemapRow::clickSound)
      .Operation("OnPressKeyRow", &KeyRemapRow::OnPressKeyRow);
}
// clang-format on

ROLL_ENUM(KeyAction, {{"Left", KeyAction::Left},
                      {"Right", KeyAction::Right},
                      {"Forward", KeyAction::Forward},
                      {"Back", KeyAction::Back},
                      {"Restart", KeyAction::Restart}})
ROLL_COMPONENT(KeyRemapRow, roll::Component)
