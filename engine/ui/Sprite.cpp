#include "engine/ui/Sprite.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/ImageFile.h"
#include "engine/content/Reflection.h"

#include <filesystem>

namespace roll {
namespace {

/// A content path that stays inside the content folder: relative, without "..".
bool InsideContent(const std::string& path) {
  const std::filesystem::path p(path);
  // On Windows "C:a.png" is not absolute but has a root name, hence both tests.
  if (p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path components, so a name such as "a..b.png" is accepted.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

void SpriteBorder::Reflect(TypeBuilder<SpriteBorder>& t) {
  t.Field("left", &SpriteBorder::left)
      .Field("bottom", &SpriteBorder::bottom)
      .Field("right", &SpriteBorder::right)
      .Field("top", &SpriteBorder::top);
}

Rect Sprite::uvRect() const {
  // No size is known until Validate() or SetForTest() has run; the whole texture stands in and the
  // division by zero is avoided.
  if (textureSize_.x <= 0 || textureSize_.y <= 0) return {0, 0, 1, 1};
  const float u0 = rect_.x / textureSize_.x, u1 = rect_.xMax() / textureSize_.x;
  // Pixel rows count down from the top while v counts up, so the ends swap. The top 32 rows of a
  // 128-pixel-high texture give v from 0.75 to 1.
  const float v0 = 1.0f - rect_.yMax() / textureSize_.y, v1 = 1.0f - rect_.y / textureSize_.y;
  return Rect::MinMaxRect(u0, v0, u1, v1);
}

bool Sprite::Validate(std::string& reason) {
  if (texture_.empty()) {
    reason = "a sprite needs a \"texture\" (a PNG file under the content folder)";
    return false;
  }
  if (!InsideContent(texture_)) {
    reason = "the texture '" + texture_ + "' leaves the content folder";
    return false;
  }
  std::filesystem::path file = texture_;
  if (ContentLoader::initialized() && !ContentLoader::Get().TryResolve(texture_, file, reason)) return false;
  ImageInfo image;
  std::string why;
  if (!ImageFile::Check(file, image, why)) {
    reason = "cannot read the texture '" + texture_ + "': " + why;
    return false;
  }
  const int w = image.width, h = image.height;
  textureSize_ = {static_cast<float>(w), static_cast<float>(h)};
  if (rectField_.empty()) {
    rect_ = {0, 0, textureSize_.x, textureSize_.y};
  } else if (rectField_.size() != 4) {
    reason = "\"rect\" is [x, y, width, height] in pixels";
    return false;
  } else {
    rect_ = {rectField_[0], rectField_[1], rectField_[2], rectField_[3]};
    if (rect_.x < 0 || rect_.y < 0 || rect_.width <= 0 || rect_.height <= 0 || rect_.xMax() > textureSize_.x ||
        rect_.yMax() > textureSize_.y) {
      reason = "\"rect\" must lie inside the " + std::to_string(w) + "x" + std::to_string(h) + " texture";
      return false;
    }
  }
  if (!(pixelsPerUnit_ > 0)) {
    reason = "\"pixelsPerUnit\" must be above 0";
    return false;
  }
  if (border_.left < 0 || border_.right < 0 || border_.top < 0 || border_.bottom < 0 ||
      border_.left + border_.right > rect_.width || border_.top + border_.bottom > rect_.height) {
    reason = "the border must be non-negative and fit in the sprite";
    return false;
  }
  return true;
}

std::unique_ptr<Sprite> Sprite::FromTexture(std::string texture, std::string& reason, float pixelsPerUnit) {
  auto sprite = std::make_unique<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  // rectField_ is still empty here, so Validate() selects the whole texture.
  if (!sprite->Validate(reason)) return nullptr;
  return sprite;
}

void Sprite::SetForTest(std::string texture, Vector2 size, SpriteBorder border, float pixelsPerUnit) {
  texture_ = std::move(texture);
  textureSize_ = size;
  rect_ = {0, 0, size.x, size.y};
  border_ = border;
  pixelsPerUnit_ = pixelsPerUnit;
}

// clang-format off
void Sprite::Reflect(TypeBuilder<Sprite>& t) {
  t.Field("texture", &Sprite::texture_).Required().ContentPath()
      .Field("rect", &Sprite::rectField_)
      .Field("border", &Sprite::border_)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_).Positive().Max(10000);
}
// clang-format on

ROLL_STRUCT(SpriteBorder)
ROLL_ASSET(Sprite, roll::Asset)

}  // namespace roll
