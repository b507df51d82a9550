#pragma once

#include "game/Progress/BotAttributeDatabase.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>

class FinishedRacer;

/// One line of the ranking table: place, name, time and medal of one finisher. Slides and
/// fades in each time it is enabled, which is at its creation.
class RankCardController : public roll::Component {
public:
  /// Seconds of both entrance tweens.
  float enterAnimationDuration = 1;
  /// Local x, canvas units, from which `visual` slides in.
  float startDistance = -560;
  roll::Ref<roll::CanvasGroup> canvasGroup;
  roll::Ref<roll::Transform> visual;
  /// Shown only on the player's card.
  roll::Ref<roll::GameObject> isPlayerIndicator;
  roll::Ref<roll::Text> positionText;
  roll::Ref<roll::Text> nameText;
  roll::Ref<roll::Text> time;
  /// Medals of places 1, 2, 3 and of every later place; inactive in the template.
  roll::Ref<roll::GameObject> firstMedal;
  roll::Ref<roll::GameObject> secondMedal;
  roll::Ref<roll::GameObject> thirdMedal;
  roll::Ref<roll::GameObject> nothingMedal;
  /// On the player's card: the world's best time, the text of the key `bestTimeFormat` with the
  /// time as "{time}";
  /// hidden on the other cards and when there is no best. May be left empty.
  roll::Ref<roll::Text> bestTime;
  std::string bestTimeFormat = "time.best";
  /// Source of the bot names.
  roll::Ref<BotAttributeDatabase> botAttributeDatabase;

  void OnEnable() override;

  /// Fills the card from `racer`; a bot's card takes the next name of the bot-name cycle.
  void Initialize(const FinishedRacer& racer);
  void EnterAnimation();

  static void Reflect(roll::TypeBuilder<RankCardController>& t);

private:
  void ShowBestTime(const FinishedRacer& racer);
};
