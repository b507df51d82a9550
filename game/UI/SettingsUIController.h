#pragma once

#include "game/UI/AnimatedPopup.h"

/// The settings popup with the sound, music and vibration toggles; placed in the menu and in
/// the race from one template. Opening activates the controller's own object, so the
/// controller sits on the popup's root (`parent`).
class SettingsUIController : public AnimatedPopup {
public:
  /// Bound to the control that opens the popup.
  virtual void AppearAnimation();
  /// Bound to the popup's close control.
  virtual void DisappearAnimation();

  static void Reflect(roll::TypeBuilder<SettingsUIController>& t);
};
