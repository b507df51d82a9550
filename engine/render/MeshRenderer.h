#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace roll {

template <class>
class TypeBuilder;

/// Draws the mesh of the object's `MeshFilter` with a material.
///
/// Content fields: "material" (a material asset by content path) or, without one, the
/// material's own fields given on the renderer: "color", "texture", "tiling", "offset",
/// "emission", "smoothness"; and "castShadows", "receiveShadows".
class MeshRenderer : public Component {
public:
  bool castShadows = true;
  bool receiveShadows = true;

  /// This renderer's own material: a copy of the shared asset made on first call (so changing
  /// it changes this renderer only), or the material built from the renderer's own fields.
  /// Lives as long as the renderer.
  Material* material();
  /// What the renderer draws with: its own material once there is one, else the asset.
  Material* sharedMaterial();
  /// Draws with `material` (kept by its owner) and drops the renderer's own copy.
  void SetSharedMaterial(Material* material);

  /// The world-space box around the mesh (empty at the object's position without a mesh).
  Bounds bounds() const;

  /// Every renderer enabled on an active object.
  static const std::vector<MeshRenderer*>& all();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
  Ref<Material> asset_;
  std::unique_ptr<Material> own_;
  // The inline material, read once when the renderer makes its material.
  Color color_ = Color::white();
  std::string texture_;
  Vector2 tiling_ = Vector2::one();
  Vector2 offset_;
  Color emission_ = Color::black();
  float smoothness_ = 0.3f;
};

}  // namespace roll
