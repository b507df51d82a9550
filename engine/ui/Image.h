#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace roll {

enum class ImageType { Simple, Sliced };

/// Draws a sprite, tinted by the colour, over its rect; without a sprite, a plain rectangle of
/// the colour. `Sliced` keeps the sprite's borders at their size and stretches the middle
/// (rounded panels of any size); `preserveAspect` fits a simple image inside its rect without
/// distorting it.
class Image final : public Graphic {
public:
  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
  /// The UI theme's image style content named for it ("" when none). When the image loads,
  /// the style gives its sprite, `type` and colour, each unless the image gives it itself.
  const std::string& style() const { return style_; }
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  /// A sliced image without its middle draws only the frame.
  bool fillCenter = true;

  /// Sizes the rect to the sprite's native size.
  void SetNativeSize();

  void Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) override;

  /// Content fields: "style", "sprite", "imageType", "preserveAspect", "fillCenter" (and those of
  /// Graphic).
  static void Reflect(TypeBuilder<Image>& t);

private:
  Ref<Sprite> sprite_;
  std::string style_;
};

}  // namespace roll
