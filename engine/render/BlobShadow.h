#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace roll {

template <class>
class TypeBuilder;

/// A soft dark disc on whatever lies straight below the object: the shadow of a moving object
/// (a racer) in the low quality, which draws no shadow map. The disc is `radius` wide round the
/// point under the object's position, as dark as the sun's shadows from the object down to
/// `radius` below it, and fades out over the next `reach` world units, so a racer in the air
/// throws a fainter disc. The object's own renderers never receive it. The high quality ignores
/// it: there every renderer casts its real shadow.
///
/// Content fields: "radius", "reach".
class BlobShadow : public Component {
public:
  /// World units.
  float radius = 0.5f;
  /// World units below the object's lowest point (`radius` below it) where the disc has faded out.
  float reach = 3;

  /// Every blob shadow enabled on an active object.
  static const std::vector<BlobShadow*>& all();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<BlobShadow>& t);
};

}  // namespace roll
