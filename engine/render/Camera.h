#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

#include <vector>

namespace roll {

template <class>
class TypeBuilder;

/// A perspective (or, with `orthographic`, a parallel) view from the object's position along its
/// +z, with +y up. The renderer draws the main camera's view over the whole screen.
///
/// Screen points are in pixels of `Screen`, from the bottom-left corner, y up; viewport points
/// run from (0, 0) bottom-left to (1, 1) top-right. The z of either is the distance in world
/// units in front of the camera, along its forward axis.
class Camera : public Component {
public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  /// A parallel projection: sizes do not shrink with distance (plans and elevations).
  bool orthographic = false;
  /// Half the height of an orthographic view, world units.
  float orthographicSize = 5;
  /// World units in front of the camera.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// What the screen is cleared to before the scene is drawn.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  /// The enabled camera on the first active object tagged "MainCamera" (by enabling order), or
  /// null. Valid for this frame.
  static Camera* main();
  /// Every camera enabled on an active object, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  /// World units across the view's height at `depth` in front of the camera.
  float ViewHeightAt(float depth) const;

  /// Width over height of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to OpenGL eye space (looking down −z): the z flip of our left-handed axes is here.
  Matrix4x4 worldToCameraMatrix() const;
  /// OpenGL clip space from eye space (depth to [−1, 1]).
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  /// The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ViewportPointToRay(Vector3 position) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace roll
