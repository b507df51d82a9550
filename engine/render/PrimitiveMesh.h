#pragma once

#include "engine/render/Mesh.h"

#include <optional>
#include <string_view>

namespace roll {

/// The built-in shapes, all centred on the origin:
/// - Cube: 1 m on each side;
/// - Sphere: 1 m across;
/// - Capsule: 2 m tall along y, 0.5 m radius;
/// - Cylinder: 2 m tall along y, 1 m across, with flat caps;
/// - Plane: 10 × 10 m in the xz plane, facing +y, 10 × 10 cells;
/// - Cone: 1 m tall along y with its tip up, a 1 m wide base;
/// - Torus: 1 m across in the xz plane, a tube 0.2 m thick, the hole along y;
/// - Quad: 1 × 1 m in the xy plane, facing −z (toward a camera that looks along +z).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Cone, Torus, Quad };

class PrimitiveMesh {
public:
  /// A new mesh of the shape.
  static Mesh Build(PrimitiveType type);
  /// One shared mesh per shape, built on first use and kept for the run.
  static const Mesh& Shared(PrimitiveType type);
  /// The shared coarser version of a shared round shape, for surfaces too small on screen to
  /// show the difference: the shape's coarse version has half its segments round it and along
  /// it, and the coarse one's is coarser still (8 round it), for shapes a few pixels across.
  /// Null for that coarsest version and any other mesh.
  static const Mesh* Coarse(const Mesh& mesh);

  /// "Cube", "Sphere", ...
  static std::string_view Name(PrimitiveType type);
  static std::optional<PrimitiveType> FromName(std::string_view name);

  static constexpr PrimitiveType kAll[] = {PrimitiveType::Cube,     PrimitiveType::Sphere, PrimitiveType::Capsule,
                                           PrimitiveType::Cylinder, PrimitiveType::Plane,  PrimitiveType::Cone,
                                           PrimitiveType::Torus,    PrimitiveType::Quad};
};

}  // namespace roll
