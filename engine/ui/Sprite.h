#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace roll {

template <class>
class TypeBuilder;

/// Widths of a sprite's fixed borders for 9-slicing, in pixels of its texture.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  /// Content fields: "left", "bottom", "right", "top".
  static void Reflect(TypeBuilder<SpriteBorder>& t);
};

/// A picture for UI images: a PNG texture under the content folder, or a part of it, with
/// optional 9-slice borders. Content file:
///
///     { "type": "Sprite", "texture": "ui/png/button.png", "border": {"left": 24, ...},
///       "rect": [x, y, width, height], "pixelsPerUnit": 200 }
///
/// `rect` (pixels, from the texture's top-left corner; the whole texture when absent) picks a
/// part of an atlas. `pixelsPerUnit` is the texture's density: a sprite at its native size is
/// (pixels / pixelsPerUnit × 100) canvas units, and the borders of a sliced image shrink the
/// same way (default 100: one pixel, one unit; art rasterised at twice the size says 200).
class Sprite final : public Asset {
public:
  const std::string& texture() const { return texture_; }
  /// The part of the texture, in pixels from its top-left corner.
  Rect pixelRect() const { return rect_; }
  Vector2 textureSize() const { return textureSize_; }
  const SpriteBorder& border() const { return border_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Canvas units per texture pixel.
  float unitsPerPixel() const { return 100.0f / pixelsPerUnit_; }
  /// The size drawn by `Image::SetNativeSize`, in canvas units.
  Vector2 nativeSize() const { return rect_.size() * unitsPerPixel(); }
  /// Texture coordinates of the part (v = 0 at the bottom of the picture).
  Rect uvRect() const;

  /// Checks the texture exists inside the content folder and reads its size.
  bool Validate(std::string& reason) override;

  /// A sprite of a whole PNG under the content folder, made at run time (pictures named by a
  /// data asset, such as a skin's shop icon); null, with the reason, when the texture cannot
  /// be read or leaves the content folder.
  static std::unique_ptr<Sprite> FromTexture(std::string texture, std::string& reason, float pixelsPerUnit = 100);

  /// Builds a sprite from code (tests): the whole texture of the given pixel size.
  void SetForTest(std::string texture, Vector2 size, SpriteBorder border = {}, float pixelsPerUnit = 100);

  /// Content fields: "texture", "rect", "border", "pixelsPerUnit".
  static void Reflect(TypeBuilder<Sprite>& t);

private:
  std::string texture_;
  std::vector<float> rectField_;
  Rect rect_;
  Vector2 textureSize_;
  SpriteBorder border_;
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace roll
