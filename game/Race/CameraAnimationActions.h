#pragma once

#include "engine/core/Event.h"

/// The end of the opening camera flight, as static events. Lives for the whole run.
class CameraAnimationActions {
public:
  static roll::Event<> OnCameraAnimationEnd;
  /// The flight was cut short (a tap, or a world raced before): raised just before the end
  /// events, so the countdown follows sooner.
  static roll::Event<> OnCameraAnimationSkipped;
};
