#include "engine/ui/UiQuadSink.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void UiQuadSink::Reset(int screenWidth, int screenHeight) {
  vertices_.clear();
  elements_.clear();
  clips_.clear();
  clip_ = -1;
  graphic_ = 0;
  screenWidth_ = static_cast<float>(screenWidth);
  screenHeight_ = static_cast<float>(screenHeight);
}

void UiQuadSink::BeginGraphic(const Matrix4x4& localToScreen, Color multiply, const Rect* clip) {
  matrix_ = localToScreen;
  multiply_ = multiply;
  ++graphic_;
  clip_ = -1;
  if (clip) {
    clipRect_ = *clip;
    const int x0 = static_cast<int>(std::floor(clip->xMin())), y0 = static_cast<int>(std::floor(clip->yMin()));
    const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    const Clip c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    auto same = [&](const Clip& o) { return o.x == c.x && o.y == c.y && o.width == c.width && o.height == c.height; };
    auto it = std::find_if(clips_.begin(), clips_.end(), same);
    clip_ = static_cast<int>(it - clips_.begin());
    if (it == clips_.end()) clips_.push_back(c);
  }
}

void UiQuadSink::AddQuad(const UiTexture& texture, Rect r, Rect uv, Color color) {
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  AddQuad(texture, corners, uv, color);
}

void UiQuadSink::AddQuad(const UiTexture& texture, const Vector2 (&corners)[4], Rect uv, Color color) {
  const Color c =
      override_ ? Color{overrideColor_.r, overrideColor_.g, overrideColor_.b, overrideColor_.a * color.a * multiply_.a}
                : Color{color.r * multiply_.r, color.g * multiply_.g, color.b * multiply_.b, color.a * multiply_.a};
  if (c.a <= 0.0f) return;
  Vector2 p[4];
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const Vector3 s = matrix_.MultiplyPoint3x4({corners[i].x, corners[i].y, 0});
    p[i] = {s.x, s.y};
    minX = std::min(minX, s.x);
    minY = std::min(minY, s.y);
    maxX = std::max(maxX, s.x);
    maxY = std::max(maxY, s.y);
  }
  if (!(maxX > 0 && maxY > 0 && minX < screenWidth_ && minY < screenHeight_)) return;  // off screen, or NaN
  if (clip_ >= 0 &&
      !(maxX > clipRect_.xMin() && minX < clipRect_.xMax() && maxY > clipRect_.yMin() && minY < clipRect_.yMax()))
    return;
  const std::uint8_t rb = ToByte(c.r), gb = ToByte(c.g), bb = ToByte(c.b), ab = ToByte(c.a);
  const float u[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
  const float v[4] = {uv.yMin(), uv.yMin(), uv.yMax(), uv.yMax()};
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i].x, p[i].y, u[i], v[i], rb, gb, bb, ab});

  if (!elements_.empty()) {
    Element& last = elements_.back();
    if (last.graphic == graphic_ && last.clip == clip_ && last.texture == texture) {
      last.vertexCount += 4;
      last.minX = std::min(last.minX, minX);
      last.minY = std::min(last.minY, minY);
      last.maxX = std::max(last.maxX, maxX);
      last.maxY = std::max(last.maxY, maxY);
      return;
    }
  }
  elements_.push_back({texture, clip_, graphic_, first, 4, minX, minY, maxX, maxY});
}

bool UiQuadSink::VisibleLocalRect(Rect& out) const {
  // The local plane z = 0 as the quads see it: screen = origin + x·ax + y·ay (AddQuad drops z).
  const Vector3 o = matrix_.MultiplyPoint3x4({0, 0, 0});
  const Vector3 ax = matrix_.MultiplyPoint3x4({1, 0, 0}) - o, ay = matrix_.MultiplyPoint3x4({0, 1, 0}) - o;
  const float det = ax.x * ay.y - ay.x * ax.y;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  Rect screen(0, 0, screenWidth_, screenHeight_);
  if (clip_ >= 0)
    screen = Rect::MinMaxRect(std::max(0.0f, clipRect_.xMin()), std::max(0.0f, clipRect_.yMin()),
                              std::min(screenWidth_, clipRect_.xMax()), std::min(screenHeight_, clipRect_.yMax()));
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vector2 c : {Vector2(screen.xMin(), screen.yMin()), Vector2(screen.xMax(), screen.yMin()),
                          Vector2(screen.xMax(), screen.yMax()), Vector2(screen.xMin(), screen.yMax())}) {
    const float dx = c.x - o.x, dy = c.y - o.y;
    const float lx = (dx * ay.y - ay.x * dy) / det, ly = (ax.x * dy - dx * ax.y) / det;
    minX = std::min(minX, lx);
    minY = std::min(minY, ly);
    maxX = std::max(maxX, lx);
    maxY = std::max(maxY, ly);
  }
  if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY))) return false;
  out = Rect::MinMaxRect(minX, minY, maxX, maxY);
  return true;
}

void UiQuadSink::Finish(UiDrawList& out) {
  out.Clear();
  const int n = static_cast<int>(elements_.size());
  if (n == 0) return;

  // Texture keys in first-seen order, so the sort below is deterministic.
  textureKey_.assign(static_cast<std::size_t>(n), 0);
  std::vector<UiTexture> seen;
  for (int i = 0; i < n; ++i) {
    const UiTexture& t = elements_[static_cast<std::size_t>(i)].texture;
    auto it = std::find(seen.begin(), seen.end(), t);
    textureKey_[static_cast<std::size_t>(i)] = static_cast<int>(it - seen.begin());
    if (it == seen.end()) seen.push_back(t);
  }

  depth_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const Element& e = elements_[static_cast<std::size_t>(i)];
    int d = 0;
    for (int j = 0; j < i; ++j) {
      const Element& o = elements_[static_cast<std::size_t>(j)];
      if (!(o.maxX > e.minX && o.minX < e.maxX && o.maxY > e.minY && o.minY < e.maxY)) continue;
      const bool batches =
          o.clip == e.clip && textureKey_[static_cast<std::size_t>(j)] == textureKey_[static_cast<std::size_t>(i)];
      d = std::max(d, depth_[static_cast<std::size_t>(j)] + (batches ? 0 : 1));
    }
    depth_[static_cast<std::size_t>(i)] = d;
  }

  order_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order_[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (depth_[ua] != depth_[ub]) return depth_[ua] < depth_[ub];
    if (textureKey_[ua] != textureKey_[ub]) return textureKey_[ua] < textureKey_[ub];
    return elements_[ua].clip < elements_[ub].clip;
  });

  out.vertices.reserve(vertices_.size());
  out.indices.reserve(vertices_.size() / 4 * 6);
  for (int index : order_) {
    const Element& e = elements_[static_cast<std::size_t>(index)];
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), vertices_.begin() + e.firstVertex,
                        vertices_.begin() + e.firstVertex + e.vertexCount);
    const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (std::uint32_t q = 0; q < e.vertexCount; q += 4)
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + q + k);
    const std::uint32_t count = static_cast<std::uint32_t>(out.indices.size()) - firstIndex;
    UiDrawCommand* last = out.commands.empty() ? nullptr : &out.commands.back();
    const bool clipped = e.clip >= 0;
    const Clip c = clipped ? clips_[static_cast<std::size_t>(e.clip)] : Clip{0, 0, 0, 0};
    if (last && last->texture == e.texture && last->clipped == clipped &&
        (!clipped ||
         (last->clipX == c.x && last->clipY == c.y && last->clipWidth == c.width && last->clipHeight == c.height))) {
      last->indexCount += count;
      continue;
    }
    out.commands.push_back({e.texture, clipped, c.x, c.y, c.width, c.height, firstIndex, count});
  }
}

}  // namespace roll
