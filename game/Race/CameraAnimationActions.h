#pragma once

#include "engine/core/Event.h"

/// The end of the opening camera flight, as a static event. Lives for the whole run.
class CameraAnimationActions {
public:
  static roll::Event<> OnCameraAnimationEnd;
};
