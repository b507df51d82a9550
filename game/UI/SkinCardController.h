#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/Progress/PlayerSkinDatabase.h"

/// One card of the shop: the skin's icon in a frame that shows whether the card is selected,
/// with a mark on the equipped skin and on the others the player owns, and the price on the
/// rest. A click selects the card through the shop's selection event and shows the skin in the
/// showroom.
class SkinCardController : public roll::Component {
public:
  roll::Ref<PlayerSkinDatabase> playerSkinDatabase;
  /// The card's frame, and the skin's icon inside it.
  roll::Ref<roll::Image> cardImage;
  roll::Ref<roll::Image> iconImage;
  /// Frames of the selected card and of every other one.
  roll::Ref<roll::Sprite> select;
  roll::Ref<roll::Sprite> deselect;
  /// The card's own, looked up at creation.
  roll::Ref<roll::AudioSource> audioSource;
  /// Click sound; may be empty.
  roll::Ref<roll::AudioClip> selectClip;
  /// Shown on a skin not owned yet, with its price in `priceText`.
  roll::Ref<roll::GameObject> priceTag;
  roll::Ref<roll::Text> priceText;
  /// Shown on an owned skin that is not equipped, and on the equipped one.
  roll::Ref<roll::GameObject> ownedMark;
  roll::Ref<roll::GameObject> equippedMark;

  void Awake() override;

  int SkinID() const { return skinID; }
  void SetSkinID(int id) { skinID = id; }

  /// The card stands for skin `skinID`: its icon and its state are shown.
  void Initialize(int skinID);
  /// Shows whether the skin is equipped, owned, or for sale at its price, as the database says.
  void ShowOwnership();
  /// Selected frame, and the skin on the showroom stage.
  void OnSelect();
  void OnDeselect();
  /// Bound to the card's button.
  void OnClickSkinCard();

  static void Reflect(roll::TypeBuilder<SkinCardController>& t);

private:
  int skinID = 0;
};
