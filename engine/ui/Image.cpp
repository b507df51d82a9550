#include "engine/ui/Image.h"

#include "engine/content/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/UiTheme.h"

#include <algorithm>

namespace roll {

void Image::SetNativeSize() {
  const Sprite* s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const Vector2 size = s->nativeSize();
  rt->SetSizeWithCurrentAnchors(0, size.x);
  rt->SetSizeWithCurrentAnchors(1, size.y);
}

void Image::Populate(UiQuadSink& sink, const Rect& rect, float) {
  const Sprite* s = sprite();
  if (!s) {
    sink.AddQuad(UiTexture::Solid(), rect, {}, color());
    return;
  }
  const UiTexture texture = UiTexture::File(s->texture());
  const Rect uv = s->uvRect();
  const SpriteBorder& b = s->border();

  if (type == ImageType::Sliced && !b.empty()) {
    // Borders in canvas units, shrunk together when the rect is smaller than both of them.
    const float unit = s->unitsPerPixel();
    float left = b.left * unit, right = b.right * unit, bottom = b.bottom * unit, top = b.top * unit;
    if (left + right > rect.width && left + right > 0) {
      // Borders of 20 and 40 in a rect 30 wide give k = 0.5, so they become 10 and 20 and leave no
      // middle column.
      const float k = rect.width / (left + right);
      left *= k;
      right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
      const float k = rect.height / (bottom + top);
      bottom *= k;
      top *= k;
    }
    const Rect px = s->pixelRect();
    // Texture coordinates per sprite pixel. The cuts in us and vs use the unshrunk borders, so a
    // shrunk corner still shows its whole artwork.
    const float du = uv.width / px.width, dv = uv.height / px.height;
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + b.left * du, uv.xMax() - b.right * du, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom * dv, uv.yMax() - b.top * dv, uv.yMax()};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        // Skips patches without area, such as the middle column when the side borders fill the
        // rect.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        sink.AddQuad(texture, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                     Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color());
      }
    }
    return;
  }

  Rect r = rect;
  if (preserveAspect) {
    const Vector2 native = s->pixelRect().size();
    if (native.x > 0 && native.y > 0 && rect.width > 0 && rect.height > 0) {
      const float aspect = native.x / native.y;
      // A 200 by 100 sprite has aspect 2. In a 300 by 100 rect the ratio is 3, so the height is
      // kept, the width becomes 200 and 50 stays free on each side.
      if (rect.width / rect.height > aspect) {
        const float w = rect.height * aspect;
        r = {rect.center().x - w * 0.5f, rect.y, w, rect.height};
      } else {
        const float h = rect.width / aspect;
        r = {rect.x, rect.center().y - h * 0.5f, rect.width, h};
      }
    }
  }
  sink.AddQuad(texture, r, uv, color());
}

// clang-format off
void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("style", &Image::style_)
      .Field("sprite", &Image::sprite_)
      // "type" names the component in content files, so the image's own type is "imageType".
      .Field("imageType", &Image::type)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillCenter", &Image::fillCenter)
      .OnLoad([](Image& image, const GivenFields& given, std::string& why) {
        if (image.style_.empty() || !given("style")) return true;
        const UiTheme* theme = UiTheme::Require(why);
        if (!theme) return false;
        const ImageStyle* s = theme->imageStyle(image.style_);
        if (!s) {
          why = "unknown image style '" + image.style_ + "' (see " + UiTheme::kPath + ")";
          return false;
        }
        if (!given("sprite")) image.sprite_ = s->sprite;
        if (!given("imageType")) image.type = s->imageType;
        if (!given("color") && !given("themeColor")) {
          Color c = Color::white();
          if (!s->color.empty() && !theme->ColorFor(s->color, c, why)) return false;
          image.SetColor(c);
        }
        return true;
      });
}
// clang-format on

ROLL_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}})
ROLL_COMPONENT(Image, roll::Graphic)

}  // namespace roll
