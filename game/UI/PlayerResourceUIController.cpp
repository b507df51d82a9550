#include "game/UI/PlayerResourceUIController.h"

#include "game/Progress/ResourceActions.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/ui/NumberText.h"

using namespace roll;
using ResourceSystem::ResourceActions;
using ResourceSystem::ResourceManager;

void PlayerResourceUIController::OnEnable() {
  ResourceActions::OnMoneySet.Subscribe(this, &PlayerResourceUIController::SetCoinText);
}

void PlayerResourceUIController::OnDisable() {
  ResourceActions::OnMoneySet.Unsubscribe(this, &PlayerResourceUIController::SetCoinText);
}

void PlayerResourceUIController::Start() {
  resourceManager = ResourceManager::instance();
  ShowMoney();
}

void PlayerResourceUIController::ShowMoney() {
  if (ResourceManager* manager = resourceManager.get())
    coinText->SetNumberText(NumberToText(manager->money.GetResource()));
}

void PlayerResourceUIController::SetCoinText() {
  // A change can come before the first frame (the reward panel pays at the menu's creation).
  if (!resourceManager) resourceManager = ResourceManager::instance();
  ShowMoney();
  TextAnimation(coinText->transform());
}

void PlayerResourceUIController::TextAnimation(Transform* text) {
  // A change during a pulse starts a new one from scale 1; the earlier tweens run on.
  text->SetLocalScale(Vector3::one());
  const Ref<Transform> label(text);
  tween::DOScale(text, kPulseScale, kPulseHalf).OnComplete([label] {
    if (Transform* t = label.get()) tween::DOScale(t, 1.0f, kPulseHalf);
  });
}

void PlayerResourceUIController::Reflect(TypeBuilder<PlayerResourceUIController>& t) {
  t.Field("coinText", &PlayerResourceUIController::coinText).Required();
}

ROLL_COMPONENT(PlayerResourceUIController, roll::Component)
