#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Progress/PlayerSkinDatabase.h"

#include <vector>

class SkinCardController;
class UiBurst;

/// The shop panel of the main menu: one card per player skin, the selected card, and the one
/// button that acts on the selected skin (buy with its price for a skin not owned, equip for
/// an owned skin that is not equipped, none for the equipped one). The cards are built once,
/// when the panel is first active; opening selects the remembered card, closing goes back to
/// the equipped skin and puts its model back on the showroom stage at once.
///
/// A purchase celebrates: its sound, a burst of sparks, and the coin counter that follows the
/// money. The buy button of a skin the coins do not reach cannot be pressed; a button over it
/// (`shortButton`) answers a tap with a shake of the buy button, the error sound and a buzz.
class ShopController : public roll::Component {
public:
  /// Raised by a card when it is clicked, with the card's skin index.
  static roll::Event<int> OnSelectAnotherSkinCard;

  roll::Ref<PlayerSkinDatabase> playerSkinDatabase;
  /// One card; its root carries a `SkinCardController` and an audio source.
  roll::Ref<roll::ObjectTemplate> skinCard;
  /// Parent of the cards (the content of the scroll view's grid).
  roll::Ref<roll::Transform> content;
  roll::Ref<roll::Button> buyButton;
  roll::Ref<roll::Button> equipButton;
  /// Price of the selected skin.
  roll::Ref<roll::Text> costText;
  /// Shows the selected skin's name (its `nameKey`); may be left empty.
  roll::Ref<roll::Text> skinNameText;
  /// Sounds of a purchase and of equipping; may be empty.
  roll::Ref<roll::AudioClip> buyClip;
  roll::Ref<roll::AudioClip> equipClip;
  /// Colour of the price when the coins reach it, and when they do not.
  roll::Color costColor{1, 1, 1, 1};
  roll::Color shortCostColor{1, 0, 0, 1};
  /// Shown over the buy button while the coins fall short; its click is bound to
  /// `OnClickShortButton`. May be empty.
  roll::Ref<roll::Button> shortButton;
  /// Sound of a tap on a skin out of reach; may be empty.
  roll::Ref<roll::AudioClip> errorClip;
  /// Plays when a purchase goes through; may be empty.
  roll::Ref<UiBurst> purchaseBurst;
  /// The one on the shop's own object, looked up at creation.
  roll::Ref<roll::AudioSource> audioSource;
  /// The cards, index = skin index.
  std::vector<roll::Ref<SkinCardController>> skinCards;
  int selectSkinCardIndex = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Bound to the buy button: pays the selected skin's price and owns it. Refused, with nothing
  /// paid or stored, when the money is short, the skin is owned already, or its ownership
  /// cannot be stored.
  void OnClickBuyButton();
  /// Bound to the equip button: equips the selected skin, if it is owned.
  void OnClickEquipButton();
  /// Bound to the button over a buy button out of reach: buys nothing, and says so.
  void OnClickShortButton();

  static void Reflect(roll::TypeBuilder<ShopController>& t);

private:
  void InitiazlieSkinCards();
  void DeselectSkinCard(int skinCardIndex);
  void SetButtons(int index);
  SkinCardController* Card(int index) const;
  void Play(roll::AudioClip* clip);
  void ShowOwnership();

  /// Where the buy button rests in the layout; a shake starts from there.
  roll::Vector2 buyButtonRest;
};
