#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <string>

namespace roll {

template <class>
class TypeBuilder;
class RectTransform;
class UiQuadSink;

/// Base of everything the UI draws (images, text). The colour tints the graphic; its alpha is
/// multiplied by the canvas groups above. A graphic with `raycastTarget` takes pointer hits
/// inside its rect, also where it is fully transparent.
class Graphic : public Component {
public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget = true;

  /// A second multiplier that controls (button states) set; not saved, not tweened.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  RectTransform* rectTransform() const;

  /// Adds the graphic's quads, in its rect's local space, to `sink`. `pixelsPerUnit` is the
  /// canvas scale factor, for text that rasterises at the size it is shown.
  virtual void Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) = 0;

  /// The theme colour content named for it ("" when none); set when the graphic loads.
  const std::string& themeColor() const { return themeColor_; }

  /// Content fields: "color", "themeColor" (a colour of the UI theme, instead of "color"),
  /// "raycastTarget".
  static void Reflect(TypeBuilder<Graphic>& t);

private:
  Color color_ = Color::white();
  std::string themeColor_;
  Color tint_ = Color::white();
};

}  // namespace roll
