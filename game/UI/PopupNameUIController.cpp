#include "game/UI/PopupNameUIController.h"

#include "game/Progress/PlayerName.h"
#include "game/UI/GameText.h"
#include "game/UI/MainMenuUIController.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/Utf8.h"

using namespace roll;

bool PopupNameUIController::IsBlank(std::string_view text) { return !PlayerName::HasVisibleCharacter(text); }

void PopupNameUIController::Awake() {
  if (playerNameField->characterLimit != NameLimit()) {
    if (playerNameField->characterLimit > 0)
      log::Warn("ui", "the name field allows {} characters; a name holds at most {}", playerNameField->characterLimit,
                NameLimit());
    playerNameField->characterLimit = NameLimit();
  }
}

int PopupNameUIController::NameLimit() const {
  constexpr int kMost = static_cast<int>(PlayerName::kMaxLength);
  const int limit = playerNameField->characterLimit;
  return limit <= 0 || limit > kMost ? kMost : limit;
}

void PopupNameUIController::Refuse(const std::string& message) {
  if (audioSource && errorSound) audioSource->PlayOneShot(errorSound.get());
  tween::DOShakeAnchorPos(okayButton.get(), kShakeDuration, Vector2(kShakeStrength, 0), kShakeVibrato, 0, false, false);
  errorMessageText->SetKey(message);
  errorMessageText->gameObject()->SetActive(true);
}

void PopupNameUIController::OnClickOkayButton() {
  std::string typed = playerNameField->text();
  // The field keeps to the limit while it is typed in; a field whose limit was lifted since
  // still gives no more than a name holds.
  const auto limit = static_cast<std::size_t>(NameLimit());
  if (utf8::Length(typed) > limit) typed.resize(utf8::OffsetOf(typed, limit));
  if (IsBlank(typed)) {
    Refuse(inputFieldEmptyMessage);
    return;
  }
  // Kept exactly as typed: leading and trailing spaces are part of the name. A name the store
  // did not keep would be asked for again at the next launch: the popup stays and says so.
  if (!PlayerName::SavePlayerName(typed)) {
    Refuse(saveFailedMessage);
    return;
  }
  mainMenuUIController->UpdatePlayerNameText();
  gameObject()->SetActive(false);
}

void PopupNameUIController::OnSelectInputField() { errorMessageText->gameObject()->SetActive(false); }

void PopupNameUIController::OnEndEditInputField() {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) OnClickOkayButton();
}

// clang-format off
void PopupNameUIController::Reflect(TypeBuilder<PopupNameUIController>& t) {
  t.Field("mainMenuUIController", &PopupNameUIController::mainMenuUIController).Required()
      .Field("playerNameField", &PopupNameUIController::playerNameField).Required()
      .Field("okayButton", &PopupNameUIController::okayButton).Required()
      .Field("errorMessageText", &PopupNameUIController::errorMessageText).Required()
      .Field("inputFieldEmptyMessage", &PopupNameUIController::inputFieldEmptyMessage).Required()
      .Field("saveFailedMessage", &PopupNameUIController::saveFailedMessage).Required()
      .Check([](const PopupNameUIController& p, std::string& why) {
        return GameText::IsKey("inputFieldEmptyMessage", p.inputFieldEmptyMessage, why) &&
               GameText::IsKey("saveFailedMessage", p.saveFailedMessage, why);
      })
      .Field("audioSource", &PopupNameUIController::audioSource)
      .Field("errorSound", &PopupNameUIController::errorSound)
      .Operation("OnClickOkayButton", &PopupNameUIController::OnClickOkayButton)
      .Operation("OnSelectInputField", &PopupNameUIController::OnSelectInputField)
      .Operation("OnEndEditInputField", &PopupNameUIController::OnEndEditInputField);
}
// clang-format on

ROLL_COMPONENT(PopupNameUIController, roll::Component)
