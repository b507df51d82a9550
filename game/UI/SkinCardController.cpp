#include "game/UI/SkinCardController.h"

#include "game/Audio/HapticManager.h"
#include "game/UI/ShopController.h"
#include "game/UI/Showroom.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/NumberText.h"

using namespace roll;

void SkinCardController::Awake() { audioSource = Ref<AudioSource>(gameObject()->GetComponent<AudioSource>()); }

void SkinCardController::Initialize(int id) {
  skinID = id;
  iconImage->SetSprite(playerSkinDatabase->skins[static_cast<std::size_t>(id)].IconSprite());
  ShowOwnership();
}

void SkinCardController::ShowOwnership() {
  const PlayerSkin& skin = playerSkinDatabase->skins[static_cast<std::size_t>(skinID)];
  const bool equipped = skinID == playerSkinDatabase->EquipedSkinIndex();
  const bool owned = skin.IsPurchased();
  if (equippedMark) equippedMark->SetActive(equipped);
  if (ownedMark) ownedMark->SetActive(owned && !equipped);
  if (priceTag) priceTag->SetActive(!owned);
  if (priceText) priceText->SetNumberText(NumberToText(skin.Cost()));
}

void SkinCardController::OnSelect() {
  cardImage->SetSprite(select.get());
  if (Showroom* showroom = Showroom::instance()) showroom->ShowNewSkin(skinID);
}

void SkinCardController::OnDeselect() { cardImage->SetSprite(deselect.get()); }

void SkinCardController::OnClickSkinCard() {
  if (audioSource && selectClip) audioSource->PlayOneShot(selectClip.get());
  if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSelection();
  ShopController::OnSelectAnotherSkinCard.Raise(skinID);
  OnSelect();
}

// clang-format off
void SkinCardController::Reflect(TypeBuilder<SkinCardController>& t) {
  t.Field("playerSkinDatabase", &SkinCardController::playerSkinDatabase).Required()
      .Field("cardImage", &SkinCardController::cardImage).Required()
      .Field("iconImage", &SkinCardController::iconImage).Required()
      .Field("select", &SkinCardController::select).Required()
      .Field("deselect", &SkinCardController::deselect).Required()
      .Field("selectClip", &SkinCardController::selectClip)
      .Field("priceTag", &SkinCardController::priceTag)
      .Field("priceText", &SkinCardController::priceText)
      .Field("ownedMark", &SkinCardController::ownedMark)
      .Field("equippedMark", &SkinCardController::equippedMark)
      .Operation("OnSelect", &SkinCardController::OnSelect)
      .Operation("OnDeselect", &SkinCardController::OnDeselect)
      .Operation("OnClickSkinCard", &SkinCardController::OnClickSkinCard);
}
// clang-format on

ROLL_COMPONENT(SkinCardController, roll::Component)
