#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace roll {

template <class>
class TypeBuilder;

enum class LightType { Directional };
/// Soft shadows are filtered over several shadow-map texels; hard ones take one.
enum class LightShadows { None, Hard, Soft };

/// A light shining along its object's +z. The renderer lights the scene with the first enabled
/// directional light (the sun), which alone casts shadows.
///
/// Content fields: "lightType" ("type" names the component in a scene file), "color",
/// "intensity", "shadows" ("None", "Hard", "Soft"), "shadowStrength".
class Light : public Component {
public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  /// 0 (shadows invisible) to 1 (shadowed ground gets ambient light only).
  float shadowStrength = 0.8f;

  /// The first directional light enabled on an active object, or null.
  static Light* sun();
  static const std::vector<Light*>& allLights();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace roll
