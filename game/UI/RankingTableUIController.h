#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

class FinishedRacer;
class RankCardController;

/// The ranking table of the race scene: opens when the player crosses the finish line with a
/// card for every racer finished so far, appends a card for each later finisher, glides to
/// the player's card a moment after opening, and goes back to the main menu on a tap.
class RankingTableUIController : public roll::Component {
public:
  /// Template of one card; its root carries a `RankCardController` and a rect transform.
  roll::Ref<roll::ObjectTemplate> indivudalRanking;
  /// The table panel; inactive until the player finishes.
  roll::Ref<roll::GameObject> rankingTable;
  roll::Ref<roll::ScrollRect> scrollRect;
  /// The scroll view's content, under which the cards are made.
  roll::Ref<roll::Transform> content;
  /// Seconds of game time from the opening to the start of the glide to the player's card.
  float delay = 1;
  /// Progress rate of the glide, per second of unscaled time (the glide lasts 1/`speed` s).
  float speed = 2;
  /// Played on the table's audio source at the opening; may be empty.
  roll::Ref<roll::AudioClip> finishRaceClip;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The player-finished handler: shows the table with the racers finished so far. Only the
  /// first call of a race does anything.
  void OpenTable();
  /// One card for each record of the race manager's finish list, in finishing order.
  void CreateIndividualRankingMultiple();
  /// The later-finisher handler: one card for `racer`, below the others. Ignored while the
  /// table is closed (the opening lists everyone finished so far).
  void CreateIndividualRanking(const FinishedRacer& racer);
  /// Bound to the table's tap-to-continue control: loads the main menu, once.
  void OnClickTapToContinue();

  bool isOpen() const { return opened_; }
  /// The cards made so far, in table order.
  const std::vector<roll::Ref<RankCardController>>& cards() const { return cards_; }
  roll::AudioSource* audioSource() const { return audioSource_.get(); }

  static void Reflect(roll::TypeBuilder<RankingTableUIController>& t);

private:
  RankCardController* CreateCard(const FinishedRacer& racer);
  roll::Routine CenterOnItem(roll::Ref<roll::RectTransform> item, float glideSpeed);

  roll::Ref<roll::AudioSource> audioSource_;
  std::vector<roll::Ref<RankCardController>> cards_;
  bool opened_ = false;
  bool continued_ = false;
};
