#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Progress/LevelsSO.h"

class PopupNameUIController;

/// The main menu: at creation shows the level and the display name (or, on the first run, the
/// name popup) and opens the reward panel when a race has just been finished; the race button
/// starts a race. When the store keeps nothing past this run (no usable data folder), a notice
/// says so.
class MainMenuUIController : public roll::Component {
public:
  /// The finish and reward panel, shown only when a race result is waiting.
  roll::Ref<roll::GameObject> finishRacePanel;
  roll::Ref<LevelsSO> levelsSO;
  roll::Ref<PopupNameUIController> popupNameUI;
  roll::Ref<roll::Text> playerName;
  roll::Ref<roll::Text> playerLevel;
  /// The picture of the world the next race plays, on `worldPictureCard`; the card is hidden
  /// when the world has no picture. Both optional.
  roll::Ref<roll::Image> worldPicture;
  roll::Ref<roll::GameObject> worldPictureCard;
  /// Shown while progress is not being saved; hidden otherwise. Optional.
  roll::Ref<roll::GameObject> progressNotice;

  void Awake() override;

  /// The name label when a name with a visible character is stored (read cut to the popup's
  /// limit), the name popup otherwise.
  void HandlePlayerNamePanel();
  /// Shows the stored display name on the name label.
  void UpdatePlayerNameText();
  /// Bound to the race button: loads the race behind the loading screen.
  void OnClickRaceButton();

  static void Reflect(roll::TypeBuilder<MainMenuUIController>& t);

private:
  void SetPlayerLevel();
  void SetFinishRacePanel();
  void SetProgressNotice();
};
