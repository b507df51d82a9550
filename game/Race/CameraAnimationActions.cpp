#include "game/Race/CameraAnimationActions.h"

roll::Event<> CameraAnimationActions::OnCameraAnimationEnd;
