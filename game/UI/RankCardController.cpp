#include "game/UI/RankCardController.h"

#include "game/Progress/PlayerName.h"
#include "game/Race/FinishedRacer.h"
#include "game/UI/NumberToLetter.h"
#include "game/UI/TimeToLetter.h"

#include "engine/content/Reflection.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/UiShortcuts.h"

using namespace roll;

void RankCardController::OnEnable() { EnterAnimation(); }

void RankCardController::EnterAnimation() {
  tween::DOFade(canvasGroup.get(), 0.0f, enterAnimationDuration).From();
  tween::DOLocalMoveX(visual.get(), startDistance, enterAnimationDuration).SetEase(Ease::OutBack).From();
}

void RankCardController::Initialize(const FinishedRacer& racer) {
  if (racer.IsPlayer()) {
    // A race begun straight from the command line has not read the stored name yet.
    if (PlayerName::myPlayerName.empty()) PlayerName::LoadPlayerName();
    nameText->SetText(PlayerName::myPlayerName.empty() ? "Player" : PlayerName::myPlayerName);
    isPlayerIndicator->SetActive(true);
  } else {
    nameText->SetText(botAttributeDatabase->GetRandomName());
    isPlayerIndicator->SetActive(false);
  }
  time->SetText(racer.Unfinished() ? "DNF" : Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(racer.Time()));
  positionText->SetText(Utility::NumberToLetter::PositionString(racer.Position()));
  switch (racer.Position()) {
    case 0: firstMedal->SetActive(true); break;
    case 1: secondMedal->SetActive(true); break;
    case 2: thirdMedal->SetActive(true); break;
    default: nothingMedal->SetActive(true); break;
  }
}

// clang-format off
void RankCardController::Reflect(TypeBuilder<RankCardController>& t) {
  t.Field("enterAnimationDuration", &RankCardController::enterAnimationDuration).Min(0)
      .Field("startDistance", &RankCardController::startDistance)
      .Field("canvasGroup", &RankCardController::canvasGroup).Required()
      .Field("visual", &RankCardController::visual).Required()
      .Field("isPlayerIndicator", &RankCardController::isPlayerIndicator).Required()
      .Field("positionText", &RankCardController::positionText).Required()
      .Field("nameText", &RankCardController::nameText).Required()
      .Field("time", &RankCardController::time).Required()
      .Field("firstMedal", &RankCardController::firstMedal).Required()
      .Field("secondMedal", &RankCardController::secondMedal).Required()
      .Field("thirdMedal", &RankCardController::thirdMedal).Required()
      .Field("nothingMedal", &RankCardController::nothingMedal).Required()
      .Field("botAttributeDatabase", &RankCardController::botAttributeDatabase).Required();
}
// clang-format on

ROLL_COMPONENT(RankCardController, roll::Component)
