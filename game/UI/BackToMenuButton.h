#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// A button's way back to the main menu (the race's home button): loads it behind the loading
/// screen, once. Pressed in a race, the player's finish in it no longer counts.
class BackToMenuButton : public roll::Component {
public:
  /// Bound to the button.
  void OnClickBackButton();

  static void Reflect(roll::TypeBuilder<BackToMenuButton>& t);

private:
  bool asked_ = false;
};
