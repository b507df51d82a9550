#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/Progress/PlayerSkinDatabase.h"

/// One card of the shop: the skin's icon in a frame that shows whether the card is selected.
/// A click selects the card through the shop's selection event and shows the skin in the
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


  void Awake() override;

  int SkinID() const { return skinID; }
  void SetSkinID(int id) { skinID = id; }

  /// The card stands for skin `skinID`: its icon is shown.
  void Initialize(int skinID);
  /// Selected frame, and the skin on the showroom stage.
  void OnSelect();
  void OnDeselect();
  /// Bound to the card's button.
  void OnClickSkinCard();

  static void Reflect(roll::TypeBuilder<SkinCardController>& t);

private:
  int skinID = 0;
};
