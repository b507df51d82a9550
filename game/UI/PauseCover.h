#pragma once

#include "game/Core/StaticInstance.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"

/// The "Paused" cover over every screen while the game holds still (the window has lost the
/// focus, is minimised, or the app is in the background). It lives for the whole run, on a
/// canvas above every other one; the cover blocks the pointer, and the input system takes no
/// input at all meanwhile, so nothing under it reacts.
class PauseCover : public Utility::PersistentSingleton<PauseCover> {
public:
  /// Shown while the game holds still, hidden otherwise.
  roll::Ref<roll::GameObject> cover;

  void Awake() override;
  /// Every frame: a held game still runs its frames, without time passing.
  void Update() override;

  static void Reflect(roll::TypeBuilder<PauseCover>& t);

private:
  void Refresh();
};
