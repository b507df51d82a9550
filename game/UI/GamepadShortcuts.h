#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// The gamepad on the screens. Start opens the settings popup of the scene (or closes it when
/// open); in a race, Back opens the restart popup (or closes it); B closes the popup that is open
/// (settings or restart). Like the popup's own controls, these buttons do nothing while
/// a popup is opening or closing. The event system moves the selection between the buttons and A clicks
/// the selected one.
///
/// Each frame it chooses what the gamepad's directions do (`Input::SetDirectionMode`): they
/// steer while the player is in a race that is not over for them and no popup is open (the
/// opening flight and countdown included, so a press then is not taken by the HUD's buttons);
/// everywhere else (menu, shop, reward panel, name popup, popups, the ranking table) they move
/// the selection. Lives beside the other persistent services of the boot scene.
class GamepadShortcuts : public roll::Component {
public:
  void Update() override;

  /// The rule above, for the scene that is active now.
  static bool DirectionsSteer();

  static void Reflect(roll::TypeBuilder<GamepadShortcuts>&) {}
};
