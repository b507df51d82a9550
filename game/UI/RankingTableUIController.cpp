#include "game/UI/RankingTableUIController.h"

#include "game/Core/GameSceneManager.h"
#include "game/Race/FinishedRacer.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/UI/RankCardController.h"
#include "game/UI/ScrollViewFocusFunctions.h"

#include "engine/content/Reflection.h"

using namespace roll;

void RankingTableUIController::Awake() { audioSource_ = Ref<AudioSource>(GetComponent<AudioSource>()); }

void RankingTableUIController::OnEnable() {
  RaceActions::OnPlayerFinishRace.Subscribe(this, &RankingTableUIController::OpenTable);
  RaceActions::OnAddRankingTable.Subscribe(this, &RankingTableUIController::CreateIndividualRanking);
}

void RankingTableUIController::OnDisable() {
  RaceActions::OnPlayerFinishRace.Unsubscribe(this, &RankingTableUIController::OpenTable);
  RaceActions::OnAddRankingTable.Unsubscribe(this, &RankingTableUIController::CreateIndividualRanking);
}

void RankingTableUIController::OpenTable() {
  // A second opening would list every finisher a second time.
  if (opened_) return;
  // Set before the cards are made, so a racer who finishes while the copied list is being walked
  // still passes the check in CreateIndividualRanking.
  opened_ = true;
  rankingTable->SetActive(true);
  // The finish clip is heard once, as the table comes up.
  if (finishRaceClip && audioSource_) {
    audioSource_->SetClip(finishRaceClip.get());
    audioSource_->Play();
  }
  CreateIndividualRankingMultiple();
}

void RankingTableUIController::CreateIndividualRankingMultiple() {
  const RaceManager* race = RaceManager::instance();
  // Without a race manager the table is open but empty, and later finishers can still add cards.
  if (!race) return;
  // Copied: making a card may run code that finishes another racer and grows the list.
  const std::vector<FinishedRacer> finished = race->FinishedRacers();
  for (const FinishedRacer& racer : finished) {
    RankCardController* card = CreateCard(racer);
    // CenterOnItem waits first, so with a delay above 0 the cards after the player's are already
    // made when the first scroll target is worked out.
    if (card && racer.IsPlayer())
      StartRoutine(CenterOnItem(Ref<RectTransform>(card->GetComponent<RectTransform>()), speed));
  }
}

void RankingTableUIController::CreateIndividualRanking(const FinishedRacer& racer) {
  if (opened_) CreateCard(racer);
}

RankCardController* RankingTableUIController::CreateCard(const FinishedRacer& racer) {
  GameObject* go = Instantiate(*indivudalRanking, content.get());
  auto* card = go ? go->GetComponent<RankCardController>() : nullptr;
  // Callers must allow for null; a failed creation leaves no entry in cards_.
  if (!card) return nullptr;
  card->Initialize(racer);
  cards_.emplace_back(card);
  return card;
}

// The parameters are taken by value because the routine outlives the call that starts it, and
// references to the caller's temporaries would dangle after the first wait.
Routine RankingTableUIController::CenterOnItem(Ref<RectTransform> item, float glideSpeed) {
  co_await Seconds(delay);
  co_await ScrollViewFocusFunctions::FocusOnItemRoutine(scrollRect, item, glideSpeed);
}

void RankingTableUIController::OnClickTapToContinue() {
  // The table stays on screen while the menu loads: a second tap must not load it again.
  if (continued_) return;
  // The request's result becomes the flag, so a false result leaves the control usable for another
  // tap.
  continued_ = GameSceneManager::Request(GameSceneManager::kMainMenuScene);
}

// clang-format off
void RankingTableUIController::Reflect(TypeBuilder<RankingTableUIController>& t) {
  t.Field("indivudalRanking", &RankingTableUIController::indivudalRanking).Required()
      .Field("rankingTable", &RankingTableUIController::rankingTable).Required()
      .Field("scrollRect", &RankingTableUIController::scrollRect).Required()
      .Field("content", &RankingTableUIController::content).Required()
      .Field("delay", &RankingTableUIController::delay).Min(0)
      .Field("speed", &RankingTableUIController::speed).Positive()
      .Field("finishRaceClip", &RankingTableUIController::finishRaceClip)
      .Operation("OnClickTapToContinue", &RankingTableUIController::OnClickTapToContinue);
}
// clang-format on

ROLL_COMPONENT(RankingTableUIController, roll::Component)
