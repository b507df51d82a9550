#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

class MainMenuUIController;

/// The first-run name popup: takes a name with at least one visible character, stores it as
/// typed and closes; a blank name is refused with the error sound, a shake of the confirm
/// button and the error line. A name the store could not keep is refused the same way, with
/// `saveFailedMessage` on the error line, so the player knows it was not saved.
class PopupNameUIController : public roll::Component {
public:
  /// The refusal's shake of the confirm button: seconds, canvas units across, vibrations.
  static constexpr float kShakeDuration = 0.5f;
  static constexpr float kShakeStrength = 15;
  static constexpr int kShakeVibrato = 15;

  roll::Ref<MainMenuUIController> mainMenuUIController;
  roll::Ref<roll::InputField> playerNameField;
  /// The confirm button's rectangle, shaken on a refusal.
  roll::Ref<roll::RectTransform> okayButton;
  /// The error line under the field; hidden until a refusal.
  roll::Ref<roll::Text> errorMessageText;
  std::string inputFieldEmptyMessage;
  /// The error line's text when the store could not keep the name.
  std::string saveFailedMessage;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> errorSound;

  /// Bound to the confirm button. Takes at most `NameLimit()` characters of the field.
  void OnClickOkayButton();
  /// Bound to the field's selection: hides the error line.
  void OnSelectInputField();
  /// Bound to the field's end of editing: Return (or the keypad's Enter) confirms as the
  /// confirm button does; an edit ended by pressing elsewhere confirms nothing.
  void OnEndEditInputField();

  /// Gives the name field the popup's limit before anything is typed.
  void Awake() override;

  /// The name field's character limit as the popup applies it: within [1,
  /// `PlayerName::kMaxLength`], a field without a limit (0) taking the most a name holds.
  int NameLimit() const;

  /// True when `text` has no character that shows (see `PlayerName::HasVisibleCharacter`).
  static bool IsBlank(std::string_view text);

  static void Reflect(roll::TypeBuilder<PopupNameUIController>& t);

private:
  void Refuse(const std::string& message);
};
