#pragma once

#include "engine/math/Color.h"

namespace roll {

/// Scene-wide lighting: the ambient light, distance fog and how far from the camera shadows
/// reach. A `SceneLighting` component in a scene sets them from content.
class RenderSettings {
public:
  /// Light that reaches every surface from all sides.
  static Color ambientLight() { return ambient_; }
  static void SetAmbientLight(Color c) { ambient_ = c; }

  /// Linear fog: surfaces blend toward `fogColor` from `fogStartDistance` to `fogEndDistance`
  /// (world units from the camera).
  static bool fog() { return fog_; }
  static void SetFog(bool on) { fog_ = on; }
  static Color fogColor() { return fogColor_; }
  static void SetFogColor(Color c) { fogColor_ = c; }
  static float fogStartDistance() { return fogStart_; }
  static void SetFogStartDistance(float d) { fogStart_ = d; }
  static float fogEndDistance() { return fogEnd_; }
  static void SetFogEndDistance(float d) { fogEnd_ = d; }

  /// World units from the camera within which the sun's shadows are drawn.
  static float shadowDistance() { return shadowDistance_; }
  static void SetShadowDistance(float d) { shadowDistance_ = d; }

  /// Back to the defaults (tests, scene changes).
  static void Reset();

private:
  static inline Color ambient_{0.42f, 0.45f, 0.52f, 1};
  static inline bool fog_ = false;
  static inline Color fogColor_{0.5f, 0.5f, 0.5f, 1};
  static inline float fogStart_ = 0;
  static inline float fogEnd_ = 300;
  static inline float shadowDistance_ = 40;
};

}  // namespace roll
