#include "game/UI/SkinCardController.h"

#include "game/Audio/HapticManager.h"
#include "game/UI/ShopController.h"
#include "game/UI/Showroom.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace roll;

namespace {
// Skin icons are drawn at twice their size on the card, like the rest of the UI art.
constexpr float kIconPixelsPerUnit = 200;
}  // namespace

SkinCardController::SkinCardController() = default;
SkinCardController::~SkinCardController() = default;

void SkinCardController::Awake() { audioSource = Ref<AudioSource>(gameObject()->GetComponent<AudioSource>()); }

void SkinCardController::Initialize(int id) {
  skinID = id;
  const std::string& picture = playerSkinDatabase->skins[static_cast<std::size_t>(id)].icon;
  icon.reset();
  if (!picture.empty()) {
    std::string reason;
    icon = Sprite::FromTexture(picture, reason, kIconPixelsPerUnit);
    if (!icon) log::Warn("ui", "skin {} shows no icon: {}", id, reason);
  }
  iconImage->SetSprite(icon.get());
  iconImage->SetEnabled(icon != nullptr);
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

void SkinCardController::Reflect(TypeBuilder<SkinCardController>& t) {
  t.Field("playerSkinDatabase", &SkinCardController::playerSkinDatabase).Required()
      .Field("cardImage", &SkinCardController::cardImage).Required()
      .Field("iconImage", &SkinCardController::iconImage).Required()
      .Field("select", &SkinCardController::select).Required()
      .Field("deselect", &SkinCardController::deselect).Required()
      .Field("selectClip", &SkinCardController::selectClip)
      .Operation("OnSelect", &SkinCardController::OnSelect)
      .Operation("OnDeselect", &SkinCardController::OnDeselect)
      .Operation("OnClickSkinCard", &SkinCardController::OnClickSkinCard);
}

ROLL_COMPONENT(SkinCardController, roll::Component)
