#pragma once

#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/ColliderEntry.h"

namespace roll::phys {

/// Builds the Bullet shape of a collider from its scaled local geometry (sizes scaled, the
/// centre and rotation left to the caller) into `entry`: shape, mesh storage, volume and inner
/// radius. An empty mesh leaves `entry.shape` null.
void BuildShape(const ColliderShape& scaled, ColliderEntry& entry);

}  // namespace roll::phys
