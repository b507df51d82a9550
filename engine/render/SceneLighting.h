#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace roll {

template <class>
class TypeBuilder;

/// Puts a scene's lighting into `RenderSettings` when it is enabled. Content fields:
/// "ambientLight", "fog", "fogColor", "fogStartDistance", "fogEndDistance", "shadowDistance".
class SceneLighting : public Component {
public:
  Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  float shadowDistance = 40;

  void OnEnable() override;

  static void Reflect(TypeBuilder<SceneLighting>& t);
};

}  // namespace roll
