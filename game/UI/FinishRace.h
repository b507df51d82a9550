#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Progress/LevelsSO.h"
#include "game/Progress/PlayerSkinDatabase.h"

#include <string>

/// The finish and reward panel of the main menu, shown once after a race: the win or lose
/// banner with the player's name, the place as an ordinal and the coins for it. The blocks
/// slide and fade in; the claim button, usable once they have arrived, pays the coins, clears
/// the race result and sends the panel up and out of the screen.
///
/// The sliding blocks move along their anchored x, which is their local x under the centred
/// anchors the panel is laid out with.
class FinishRace : public roll::Component {
public:
  /// The whole panel; moved out upwards on closing.
  roll::Ref<roll::RectTransform> finishRacePanel;
  roll::Ref<roll::RectTransform> profilImage;
  roll::Ref<roll::RectTransform> positionPanel;
  roll::Ref<roll::RectTransform> rewardPanel;
  roll::Ref<roll::Button> claimButton;
  roll::Ref<roll::CanvasGroup> positionPanelCanvasGroup;
  roll::Ref<roll::CanvasGroup> rewardPanelCanvasGroup;
  /// Banner for first place, and for any other place.
  roll::Ref<roll::GameObject> win;
  roll::Ref<roll::GameObject> lose;
  roll::Ref<roll::Text> winPlayerName;
  roll::Ref<roll::Text> losePlayerName;
  roll::Ref<roll::Text> positionText;
  roll::Ref<roll::Text> coinRewardText;
  /// Seconds of the closing move and of every entrance tween.
  float closeAnimationDuration = 1;
  float openAnimationDuration = 1;
  /// Local x (canvas units) where each block starts its slide in.
  float profilImageStartPosition = -864;
  float positionPanelStartPosition = -350;
  float rewardPanelStartPosition = 864;
  float claimButtonStartPosition = 864;
  /// Source of the reward table.
  roll::Ref<LevelsSO> levelsSO;
  /// The racer in the player's picture: shows the icon of the equipped skin.
  roll::Ref<roll::Image> profilSkinImage;
  roll::Ref<PlayerSkinDatabase> playerSkinDatabase;
  /// The world's best time after the race: the text of the key `bestTimeFormat` with the time
  /// as "{time}" ("Best 00:41:20"); hidden when the race set no time. May be left empty.
  roll::Ref<roll::Text> bestTimeText;
  std::string bestTimeFormat = "time.best";
  /// Shown when the race set a new best. May be left empty.
  roll::Ref<roll::GameObject> newBest;

  void OnEnable() override;

  /// Bound to the claim button: pays the reward of the place once, clears the race result and
  /// closes the panel. Does nothing during the entrance, after a claim, or without a result.
  void OnClickClaimButton();

  /// Coins for a 0-based place; 0 for a place the reward table does not reach.
  float RewardFor(int position) const;
  /// True from the claim on, for this showing.
  bool Claimed() const { return claimed; }

  static void Reflect(roll::TypeBuilder<FinishRace>& t);

private:
  void SetPanelAttributes();
  void ShowBestTime();
  void OpenAnimation();
  void CloseAnimation();

  bool claimed = false;
};
