#pragma once

#include "game/Race/GhostRacer.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <string>

/// The difference to the best run, shown for a moment at each checkpoint and at the finish:
/// "-1.25" in `aheadColor` when the player is ahead, "+0.40" in `behindColor` when behind.
/// The texts come from `checkpointFormat` and `finishFormat`, with "{split}" replaced by the
/// signed seconds. The finish's goes on `finishPanel` when there is one (the ranking table
/// covers the race's screen by then), else on `panel`.
class SplitTimeUI : public roll::Component {
public:
  roll::Ref<roll::GameObject> panel;
  roll::Ref<roll::Text> label;
  roll::Ref<roll::GameObject> finishPanel;
  roll::Ref<roll::Text> finishLabel;
  roll::Color aheadColor{0.2f, 0.8f, 0.3f, 1};
  roll::Color behindColor{0.9f, 0.2f, 0.2f, 1};
  std::string checkpointFormat = "{split}";
  std::string finishFormat = "{split}";
  /// Seconds a split stays on the screen; the finish's stays longer.
  float showTime = 1.5f;
  float finishShowTime = 4;

  /// The signed seconds of a split: "-1.25", "+0.40"; a tie is "+0.00".
  static std::string SplitText(float difference);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(roll::TypeBuilder<SplitTimeUI>& t);

private:
  void Show(const GhostRacer::Split& split);

  roll::Ref<roll::GameObject> shown;
  float hideAt = -1;
};
