#pragma once

#include "game/UI/AnimatedPopup.h"

/// The access popup (text size, colours, motion, keys), opened from a row of the settings popup
/// and standing over it; the pad's B and Start close it before the settings.
class AccessUIController : public AnimatedPopup {
public:
  void AppearAnimation();
  void DisappearAnimation();
  bool IsOpen() const { return parent && parent->activeInHierarchy(); }

  static void Reflect(roll::TypeBuilder<AccessUIController>& t);
};
