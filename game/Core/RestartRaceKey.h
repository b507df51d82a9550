#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// The desktop's quick restart: the restart key (R unless rebound) in a race does what the restart popup's button does
/// — the running race can no longer be finished by the player, and the race scene loads anew behind the loading screen.
/// Ignored outside a race and while a load is under way. Lives beside the other persistent services of the boot scene.
class RestartRaceKey : public roll::Component {
public:
  void Update() override;

  static void Reflect(roll::TypeBuilder<RestartRaceKey>&) {}
};
