#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

/// The clock a player still on the course sees once every bot has finished: `panel` shows
/// while the race manager's last-racer countdown runs, and `label` counts the whole seconds
/// left ("FINISH IN 12").
class LastRacerTimerUI : public roll::Component {
public:
  roll::Ref<roll::GameObject> panel;
  roll::Ref<roll::Text> label;

  void Update() override;

  static void Reflect(roll::TypeBuilder<LastRacerTimerUI>& t);

private:
  int shown = -1;
};
