#include "game/UI/FinishRace.h"

#include "game/Progress/PlayerName.h"
#include "game/Progress/ResourceManager.h"
#include "game/Race/BestRun.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceResult.h"
#include "game/UI/GameText.h"
#include "game/UI/NumberToLetter.h"
#include "game/UI/TimeToLetter.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/NumberText.h"

using namespace roll;

void FinishRace::OnEnable() {
  claimed = false;
  SetPanelAttributes();
  OpenAnimation();
}

float FinishRace::RewardFor(int position) const {
  const std::vector<float>& rewards = levelsSO->moneyEarnings;
  // Rejecting negative places here also keeps the cast to size_t below valid. With rewards 100, 50
  // and 25, place 2 pays 25 and place 3 pays 0 with a warning.
  if (position < 0 || position >= static_cast<int>(rewards.size())) {
    log::Warn("ui", "no reward for place {} (the table has {} places); paying 0", position, rewards.size());
    return 0;
  }
  return rewards[static_cast<std::size_t>(position)];
}

void FinishRace::SetPanelAttributes() {
  const int p = RaceActions::finishPosition;
  coinRewardText->SetNumberText(NumberToText(RewardFor(p)));
  // A player whom the clock stopped short of the line is paid for the last place, shown as such.
  if (RaceActions::isPlayerUnfinished)
    positionText->SetKey(GameText::kDidNotFinish);
  else
    positionText->SetLocalized(Utility::NumberToLetter::PositionText(p));
  winPlayerName->SetText(PlayerName::myPlayerName);
  losePlayerName->SetText(PlayerName::myPlayerName);
  win->SetActive(p == 0);
  lose->SetActive(p != 0);
  profilSkinImage->SetSprite(playerSkinDatabase->EqquippedSkin().IconSprite());
  ShowBestTime();
}

void FinishRace::ShowBestTime() {
  // Known from the race of this run; a reward restored after a restart of the game has none.
  const std::optional<BestRun::LastRace>& last = BestRun::lastRace;
  const bool known = last && last->best && !RaceActions::isPlayerUnfinished;
  if (bestTimeText) {
    bestTimeText->gameObject()->SetActive(known);
    if (known)
      bestTimeText->SetLocalized(
          LocalText(bestTimeFormat)
              .With("time", LocalText::Number{Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(*last->best)}));
  }
  if (newBest) newBest->SetActive(known && last->newBest);
}

void FinishRace::OpenAnimation() {
  const float d = openAnimationDuration;
  // From() makes the given value the start and the laid-out value the end, so the blocks come to
  // rest where the scene placed them.
  tween::DOFade(positionPanelCanvasGroup.get(), 0.0f, d).From();
  tween::DOAnchorPosX(positionPanel.get(), positionPanelStartPosition, d).From();
  tween::DOFade(rewardPanelCanvasGroup.get(), 0.0f, d).From();
  tween::DOAnchorPosX(rewardPanel.get(), rewardPanelStartPosition, d).From();
  // Stays off until its own slide ends; OnClickClaimButton checks this same flag to ignore taps
  // during the entrance.
  claimButton->SetInteractable(false);
  const Ref<Button> button = claimButton;
  const Ref<FinishRace> self(this);
  tween::DOAnchorPosX(claimButton->gameObject()->GetComponent<RectTransform>(), claimButtonStartPosition, d)
      .From()
      .OnComplete([button, self] {
        // A claim made meanwhile keeps the button off.
        if (Button* b = button.get()) b->SetInteractable(!(self && self->claimed));
      });
  tween::DOAnchorPosX(profilImage.get(), profilImageStartPosition, d).From();
}

void FinishRace::OnClickClaimButton() {
  // Pays at most once per showing: taps during the entrance, a second tap in the same frame as
  // the first, or a press reaching the button some other way after the claim all do nothing.
  if (claimed || !claimButton->interactable() || !RaceActions::isFinishRace) return;
  claimed = true;
  ResourceSystem::ResourceManager* manager = ResourceSystem::ResourceManager::instance();
  RaceResult::Claim(manager ? &manager->money : nullptr, RewardFor(RaceActions::finishPosition));
  CloseAnimation();
}

void FinishRace::CloseAnimation() {
  claimButton->SetInteractable(false);
  const Ref<GameObject> self(gameObject());
  tween::DOAnchorPosY(finishRacePanel.get(), finishRacePanel->rect().height, closeAnimationDuration).OnComplete([self] {
    if (GameObject* go = self.get()) go->SetActive(false);
  });
}

// clang-format off
void FinishRace::Reflect(TypeBuilder<FinishRace>& t) {
  t.Field("finishRacePanel", &FinishRace::finishRacePanel).Required()
      .Field("profilImage", &FinishRace::profilImage).Required()
      .Field("positionPanel", &FinishRace::positionPanel).Required()
      .Field("rewardPanel", &FinishRace::rewardPanel).Required()
      .Field("claimButton", &FinishRace::claimButton).Required()
      .Field("positionPanelCanvasGroup", &FinishRace::positionPanelCanvasGroup).Required()
      .Field("rewardPanelCanvasGroup", &FinishRace::rewardPanelCanvasGroup).Required()
      .Field("win", &FinishRace::win).Required()
      .Field("lose", &FinishRace::lose).Required()
      .Field("winPlayerName", &FinishRace::winPlayerName).Required()
      .Field("losePlayerName", &FinishRace::losePlayerName).Required()
      .Field("positionText", &FinishRace::positionText).Required()
      .Field("coinRewardText", &FinishRace::coinRewardText).Required()
      .Field("closeAnimationDuration", &FinishRace::closeAnimationDuration).Min(0)
      .Field("openAnimationDuration", &FinishRace::openAnimationDuration).Min(0)
      .Field("profilImageStartPosition", &FinishRace::profilImageStartPosition)
      .Field("positionPanelStartPosition", &FinishRace::positionPanelStartPosition)
      .Field("rewardPanelStartPosition", &FinishRace::rewardPanelStartPosition)
      .Field("claimButtonStartPosition", &FinishRace::claimButtonStartPosition)
      .Field("levelsSO", &FinishRace::levelsSO).Required()
      .Field("profilSkinImage", &FinishRace::profilSkinImage).Required()
      .Field("playerSkinDatabase", &FinishRace::playerSkinDatabase).Required()
      .Field("bestTimeText", &FinishRace::bestTimeText)
      .Field("bestTimeFormat", &FinishRace::bestTimeFormat)
      .Check([](const FinishRace& f, std::string& why) { return GameText::IsKey("bestTimeFormat", f.bestTimeFormat, why); })
      .Field("newBest", &FinishRace::newBest)
      .Operation("OnClickClaimButton", &FinishRace::OnClickClaimButton);
}
// clang-format on

ROLL_COMPONENT(FinishRace, roll::Component)
