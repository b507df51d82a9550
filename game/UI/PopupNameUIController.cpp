/*
 * Checks the typed name, then either refuses it with feedback or saves it, has the main menu
 * refresh its label and hides the popup. The confirm button and the Return key both end in
 * OnClickOkayButton, so the blank check covers both paths. The error line raised by a refusal is
 * taken down by OnSelectInputField.
 */
#include "game/UI/PopupNameUIController.h"

#include "game/Progress/PlayerName.h"
#include "game/UI/MainMenuUIController.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/Utf8.h"

using namespace roll;

namespace {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// The text is decoded from UTF-8 first, so that a multi-byte space such as U+3000 is compared as
// one character. Empty text never enters the loop and counts as blank, while a space followed by
// "a" returns false at the "a".
bool PopupNameUIController::IsBlank(std::string_view text) {
  for (char32_t c : utf8::Decode(text))
    if (!IsWhiteSpace(c)) return false;
  return true;
}

void PopupNameUIController::OnClickOkayButton() {
  const std::string typed = playerNameField->text();
  if (IsBlank(typed)) {
    // Both references are optional in Reflect, so a popup without sound still gives the shake and
    // the message.
    if (audioSource && errorSound) audioSource->PlayOneShot(errorSound.get());
    tween::DOShakeAnchorPos(okayButton.get(), kShakeDuration, Vector2(kShakeStrength, 0), kShakeVibrato, 0, false,
                            false);
    errorMessageText->SetText(inputFieldEmptyMessage);
    errorMessageText->gameObject()->SetActive(true);
    return;
  }
  // Kept exactly as typed: leading and trailing spaces are part of the name.
  PlayerName::SavePlayerName(typed);
  // Comes after the save because the menu fills its label from PlayerName::myPlayerName, not from
  // an argument.
  mainMenuUIController->UpdatePlayerNameText();
  gameObject()->SetActive(false);
}

void PopupNameUIController::OnSelectInputField() { errorMessageText->gameObject()->SetActive(false); }

void PopupNameUIController::OnEndEditInputField() {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) OnClickOkayButton();
}

void PopupNameUIController::Reflect(TypeBuilder<PopupNameUIController>& t) {
  t.Field("mainMenuUIController", &PopupNameUIController::mainMenuUIController).Required()
      .Field("playerNameField", &PopupNameUIController::playerNameField).Required()
      .Field("okayButton", &PopupNameUIController::okayButton).Required()
      .Field("errorMessageText", &PopupNameUIController::errorMessageText).Required()
      .Field("inputFieldEmptyMessage", &PopupNameUIController::inputFieldEmptyMessage).Required()
      .Field("audioSource", &PopupNameUIController::audioSource)
      .Field("errorSound", &PopupNameUIController::errorSound)
      .Operation("OnClickOkayButton", &PopupNameUIController::OnClickOkayButton)
      .Operation("OnSelectInputField", &PopupNameUIController::OnSelectInputField)
      .Operation("OnEndEditInputField", &PopupNameUIController::OnEndEditInputField);
}

ROLL_COMPONENT(PopupNameUIController, roll::Component)
