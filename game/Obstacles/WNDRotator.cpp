/*
 * Applies the same self-space turn on each physics step, without scaling it by elapsed time.
 */
#include "game/Obstacles/WNDRotator.h"

#include "engine/core/Transform.h"

using namespace roll;

void WNDRotator::FixedUpdate() { transform()->Rotate(rotationSpeed, Space::Self); }

void WNDRotator::Reflect(TypeBuilder<WNDRotator>& t) { t.Field("rotationSpeed", &WNDRotator::rotationSpeed); }

ROLL_COMPONENT(WNDRotator, roll::Component)
