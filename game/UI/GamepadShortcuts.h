#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// The gamepad's buttons on the screens: Start opens the settings popup of the scene (or closes
/// it when open), B closes the popup that is open (settings or restart), A clicks the button
/// that has the focus (the last one selected). The stick and the direction pad steer; they are
/// not read here. Lives beside the other persistent services of the boot scene.
class GamepadShortcuts : public roll::Component {
public:
  void Update() override;

  static void Reflect(roll::TypeBuilder<GamepadShortcuts>&) {}
};
