#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace roll {

template <class>
class TypeBuilder;

/// How a surface looks: a colour, an optional texture with its tiling and offset, and an
/// emitted colour that is added regardless of light. A colour with alpha below 1 is drawn
/// blended, after the opaque surfaces. Loaded as a data asset, or made by a `MeshRenderer` from
/// its own fields.
class Material : public Asset {
public:
  Material() = default;
  explicit Material(Color color) : color_(color) {}

  /// A new material with the same settings.
  std::unique_ptr<Material> Clone() const;

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  /// Content path of a PNG file ("" for none). The colour tints it.
  const std::string& mainTexture() const { return texture_; }
  void SetMainTexture(std::string path) { texture_ = std::move(path); }
  /// How many times the texture repeats across the surface's uv range (the tiling).
  Vector2 mainTextureScale() const { return tiling_; }
  void SetMainTextureScale(Vector2 tiling) { tiling_ = tiling; }
  /// Shift of the texture in uv units, applied after the tiling; scrolling it moves the picture.
  Vector2 mainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(Vector2 offset) { offset_ = offset; }
  /// Added to the lit colour; black (the default) emits nothing.
  Color emission() const { return emission_; }
  void SetEmission(Color emission) { emission_ = emission; }
  /// Strength of the highlight, 0 (matte) to 1.
  float smoothness() const { return smoothness_; }
  void SetSmoothness(float smoothness) { smoothness_ = smoothness; }

  bool isTransparent() const { return color_.a < 1.0f; }

  /// A material asset whose texture file is missing fails to load.
  bool Validate(std::string& reason) override;
  /// A texture path (empty: none) names a picture that reads, within the size GPUs take; the
  /// reason names the path otherwise. Materials and mesh renderers check theirs when loaded.
  static bool CheckTexture(const std::string& texture, std::string& reason);

  /// Content fields: "color", "texture", "tiling", "offset", "emission", "smoothness".
  static void Reflect(TypeBuilder<Material>& t);

private:
  Color color_ = Color::white();
  std::string texture_;
  Vector2 tiling_ = Vector2::one();
  Vector2 offset_;
  Color emission_ = Color::black();
  float smoothness_ = 0.3f;
};

}  // namespace roll
