#include "game/Race/CameraAnimationActions.h"

constinit roll::Event<> CameraAnimationActions::OnCameraAnimationEnd;
constinit roll::Event<> CameraAnimationActions::OnCameraAnimationSkipped;
