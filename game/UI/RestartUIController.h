#pragma once

#include "game/UI/AnimatedPopup.h"

/// The race's restart popup: its button abandons the running race and loads the race scene
/// anew behind the loading screen.
class RestartUIController : public AnimatedPopup {
public:
  /// Bound to the control that opens the popup.
  void AppearAnimation();
  /// Bound to the popup's close control.
  void DisappearAnimation();
  /// Bound to the restart button.
  void OnClickRestartButton();

  static void Reflect(roll::TypeBuilder<RestartUIController>& t);
};
