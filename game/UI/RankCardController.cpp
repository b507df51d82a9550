#include "game/UI/RankCardController.h"

#include "game/Progress/PlayerName.h"
#include "game/Race/BestRun.h"
#include "game/Race/FinishedRacer.h"
#include "game/Race/RaceManager.h"
#include "game/UI/GameText.h"
#include "game/UI/NumberToLetter.h"
#include "game/UI/TimeToLetter.h"

#include "engine/content/Reflection.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiShortcuts.h"

using namespace roll;

void RankCardController::OnEnable() { EnterAnimation(); }

void RankCardController::EnterAnimation() {
  tween::DOFade(canvasGroup.get(), 0.0f, enterAnimationDuration).From();
  tween::DOLocalMoveX(visual.get(), startDistance, Tweens::SlideDuration(enterAnimationDuration))
      .SetEase(Ease::OutBack)
      .From();
}

void RankCardController::Initialize(const FinishedRacer& racer) {
  if (racer.IsPlayer()) {
    // A race begun straight from the command line has not read the stored name yet.
    if (PlayerName::myPlayerName.empty()) PlayerName::LoadPlayerName();
    if (PlayerName::myPlayerName.empty())
      nameText->SetKey(GameText::kPlayer);
    else
      nameText->SetText(PlayerName::myPlayerName);
    isPlayerIndicator->SetActive(true);
  } else {
    nameText->SetText(botAttributeDatabase->GetRandomName());
    isPlayerIndicator->SetActive(false);
  }
  if (bestTime) ShowBestTime(racer);
  if (racer.Unfinished())
    time->SetKey(GameText::kDidNotFinish);
  else
    time->SetNumberText(Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(racer.Time()));
  positionText->SetLocalized(Utility::NumberToLetter::PositionText(racer.Position()));
  switch (racer.Position()) {
    case 0: firstMedal->SetActive(true); break;
    case 1: secondMedal->SetActive(true); break;
    case 2: thirdMedal->SetActive(true); break;
    default: nothingMedal->SetActive(true); break;
  }
}

void RankCardController::ShowBestTime(const FinishedRacer& racer) {
  std::optional<float> best;
  if (racer.IsPlayer()) {
    const RaceManager* manager = RaceManager::instance();
    if (manager && manager->levelsSO) best = BestRun::BestTime(BestRun::WorldKey(*manager->levelsSO));
    // The best as it stands after this race, whether or not this finish has been kept yet.
    if (!racer.Unfinished() && racer.Time() > 0 && (!best || racer.Time() < *best)) best = racer.Time();
  }
  bestTime->gameObject()->SetActive(best.has_value());
  if (!best) return;
  bestTime->SetLocalized(
      LocalText(bestTimeFormat)
          .With("time", LocalText::Number{Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(*best)}));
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
      .Field("botAttributeDatabase", &RankCardController::botAttributeDatabase).Required()
      .Field("bestTime", &RankCardController::bestTime)
      .Field("bestTimeFormat", &RankCardController::bestTimeFormat)
      .Check([](const RankCardController& r, std::string& why) {
        return GameText::IsKey("bestTimeFormat", r.bestTimeFormat, why);
      });
}
// clang-format on

ROLL_COMPONENT(RankCardController, roll::Component)
