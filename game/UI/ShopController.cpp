#include "game/UI/ShopController.h"

#include "game/Audio/HapticManager.h"
#include "game/Progress/ResourceManager.h"
#include "game/UI/Showroom.h"
#include "game/UI/SkinCardController.h"
#include "game/UI/UiBurst.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/NumberText.h"

using namespace roll;
using ResourceSystem::ResourceManager;

Event<int> ShopController::OnSelectAnotherSkinCard;

void ShopController::Awake() {
  InitiazlieSkinCards();
  audioSource = Ref<AudioSource>(gameObject()->GetComponent<AudioSource>());
  if (auto* rect = buyButton->gameObject()->GetComponent<RectTransform>()) buyButtonRest = rect->anchoredPosition();
}

void ShopController::InitiazlieSkinCards() {
  // Once per panel: the cards live as long as it does, however often it opens.
  if (!skinCards.empty()) return;
  selectSkinCardIndex = playerSkinDatabase->EquipedSkinIndex();
  const int count = static_cast<int>(playerSkinDatabase->skins.size());
  for (int i = 0; i < count; ++i) {
    GameObject* go = Instantiate(*skinCard, content.get());
    auto* card = go ? go->GetComponent<SkinCardController>() : nullptr;
    if (!card) {
      log::Error("ui", "the skin card template has no SkinCardController at its root");
      continue;
    }
    card->Initialize(i);
    skinCards.emplace_back(card);
  }
}

SkinCardController* ShopController::Card(int index) const {
  if (index < 0 || index >= static_cast<int>(skinCards.size())) return nullptr;
  return skinCards[static_cast<std::size_t>(index)].get();
}

void ShopController::OnEnable() {
  OnSelectAnotherSkinCard.Subscribe(this, &ShopController::DeselectSkinCard);
  if (SkinCardController* card = Card(selectSkinCardIndex)) card->OnSelect();
  SetButtons(selectSkinCardIndex);
}

void ShopController::OnDisable() {
  OnSelectAnotherSkinCard.Unsubscribe(this, &ShopController::DeselectSkinCard);
  DeselectSkinCard(playerSkinDatabase->EquipedSkinIndex());
  if (Showroom* showroom = Showroom::instance()) showroom->StaticModel();
}

void ShopController::DeselectSkinCard(int skinCardIndex) {
  if (SkinCardController* card = Card(selectSkinCardIndex)) card->OnDeselect();
  selectSkinCardIndex = skinCardIndex;
  SetButtons(skinCardIndex);
}

void ShopController::ShowOwnership() {
  for (const Ref<SkinCardController>& card : skinCards)
    if (card) card->ShowOwnership();
}

void ShopController::SetButtons(int index) {
  if (index < 0 || index >= static_cast<int>(playerSkinDatabase->skins.size())) return;
  const PlayerSkin& skin = playerSkinDatabase->skins[static_cast<std::size_t>(index)];
  if (skinNameText) skinNameText->SetKey(skin.nameKey);
  if (shortButton) shortButton->gameObject()->SetActive(false);
  if (skin.IsPurchased()) {
    buyButton->gameObject()->SetActive(false);
    equipButton->gameObject()->SetActive(index != playerSkinDatabase->EquipedSkinIndex());
    return;
  }
  equipButton->gameObject()->SetActive(false);
  buyButton->gameObject()->SetActive(true);
  costText->SetNumberText(NumberToText(skin.Cost()));
  const ResourceManager* manager = ResourceManager::instance();
  const bool affordable = manager && manager->money.GetResource() >= skin.Cost();
  buyButton->SetInteractable(affordable);
  costText->SetColor(affordable ? costColor : shortCostColor);
  if (shortButton) shortButton->gameObject()->SetActive(!affordable);
}

void ShopController::Play(AudioClip* clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void ShopController::OnClickBuyButton() {
  if (selectSkinCardIndex < 0 || selectSkinCardIndex >= static_cast<int>(playerSkinDatabase->skins.size())) return;
  PlayerSkin& skin = playerSkinDatabase->skins[static_cast<std::size_t>(selectSkinCardIndex)];
  // A skin owned already is never paid for again (a press that reached a hidden button).
  if (skin.IsPurchased()) return;
  Play(buyClip.get());
  if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSoft();
  ResourceManager* manager = ResourceManager::instance();
  if (!manager || !(manager->money.GetResource() - skin.Cost() >= 0)) return;
  // Ownership is stored before the money is taken, so no failure or crash between the two
  // writes can leave a skin paid for and not owned; a failed write buys nothing.
  if (!skin.SaveSkin(true)) return;
  if (!manager->money.DecreaseResource(skin.Cost())) {
    skin.SaveSkin(false);
    return;
  }
  skin.SetIsPurchased(true);
  SetButtons(selectSkinCardIndex);
  ShowOwnership();
  if (UiBurst* burst = purchaseBurst.get()) burst->Play();
}

void ShopController::OnClickShortButton() {
  Play(errorClip.get());
  if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateMedium();
  auto* rect = buyButton->gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  // Every tap shakes from the resting place, however many come during a shake.
  Tweens::Kill(rect);
  rect->SetAnchoredPosition(buyButtonRest);
  tween::DOShakeAnchorPos(rect, 0.45f, Vector2(36, 0), 24, 0);
}

void ShopController::OnClickEquipButton() {
  if (selectSkinCardIndex < 0 || selectSkinCardIndex >= static_cast<int>(playerSkinDatabase->skins.size())) return;
  // Only an owned skin can be worn.
  if (!playerSkinDatabase->skins[static_cast<std::size_t>(selectSkinCardIndex)].IsPurchased()) return;
  Play(equipClip.get());
  if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSoft();
  playerSkinDatabase->SetEquipedSkinIndex(selectSkinCardIndex);
  SetButtons(selectSkinCardIndex);
  ShowOwnership();
}

// clang-format off
void ShopController::Reflect(TypeBuilder<ShopController>& t) {
  t.Field("playerSkinDatabase", &ShopController::playerSkinDatabase).Required()
      .Field("skinCard", &ShopController::skinCard).Required()
      .Field("content", &ShopController::content).Required()
      .Field("buyButton", &ShopController::buyButton).Required()
      .Field("equipButton", &ShopController::equipButton).Required()
      .Field("costText", &ShopController::costText).Required()
      .Field("skinNameText", &ShopController::skinNameText)
      .Field("buyClip", &ShopController::buyClip)
      .Field("equipClip", &ShopController::equipClip)
      .Field("costColor", &ShopController::costColor)
      .Field("shortCostColor", &ShopController::shortCostColor)
      .Field("shortButton", &ShopController::shortButton)
      .Field("errorClip", &ShopController::errorClip)
      .Field("purchaseBurst", &ShopController::purchaseBurst)
      .Operation("OnClickBuyButton", &ShopController::OnClickBuyButton)
      .Operation("OnClickEquipButton", &ShopController::OnClickEquipButton)
      .Operation("OnClickShortButton", &ShopController::OnClickShortButton);
}
// clang-format on

ROLL_COMPONENT(ShopController, roll::Component)
