// The scene renderer's blob-shadow planning: the discs of the frame, the discs over each
// surface, and the pieces of the screen a surface is drawn in with the disc maths.
#include "engine/render/gl/GlSceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ViewCover.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlSceneLimits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace roll {

void GlSceneRenderer::CollectBlobs() {
  blobs_.clear();
  const Light* sun = Light::sun();
  if (quality_ != RenderQuality::Low || !sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0) return;
  for (const BlobShadow* b : BlobShadow::all()) {
    if (blobs_.size() == kMaxFrameBlobs) break;
    if (b->radius <= 0) continue;
    const Transform* t = b->transform();
    // smoothstep needs its end beyond its start.
    blobs_.push_back({t->position(), b->radius, b->radius + std::max(b->reach, 0.001f), t});
  }
}

std::uint32_t GlSceneRenderer::BlobsOver(const Bounds& box, const Transform* receiver) const {
  std::uint32_t mask = 0;
  const Vector3 lo = box.min(), hi = box.max();
  for (std::size_t i = 0; i < blobs_.size(); ++i) {
    const Blob& b = blobs_[i];
    // The disc's volume: a column `radius` wide from the object down to where it has faded.
    if (b.top.x + b.radius < lo.x || b.top.x - b.radius > hi.x || b.top.z + b.radius < lo.z ||
        b.top.z - b.radius > hi.z || b.top.y < lo.y || b.top.y - b.end > hi.y)
      continue;
    if (receiver->IsChildOf(b.owner)) continue;
    mask |= 1u << i;
  }
  return mask;
}

std::optional<GlSceneRenderer::ScreenRect> GlSceneRenderer::ScreenRectOf(const Bounds& box,
                                                                         const Matrix4x4& viewProjection) const {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  const Vector3 lo = box.min(), hi = box.max();
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    const auto clip = [&](int row) {
      return Vector3::Dot(viewProjection.GetRow(row), p) + viewProjection.GetRowW(row);
    };
    const float w = clip(3);
    if (!(w > 1e-4f)) return std::nullopt;
    const float x = clip(0) / w, y = clip(1) / w;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // A pixel of margin round the outline: pixels are covered by their centres.
  const auto pixel = [](float ndc, int size, float round) {
    const float p =
        std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size) + round, -1.0f, static_cast<float>(size) + 1);
    return std::clamp(static_cast<int>(round < 0 ? std::floor(p) : std::ceil(p)), 0, size);
  };
  return ScreenRect{pixel(x0, width_, -1), pixel(y0, height_, -1), pixel(x1, width_, 1), pixel(y1, height_, 1)};
}

bool GlSceneRenderer::PlanBlobPatches(const Item& item, const Matrix4x4& viewProjection) {
  patches_.clear();
  const ScreenRect whole{0, 0, width_, height_};
  const std::optional<ScreenRect> outline = ScreenRectOf(item.box, viewProjection);
  const auto clipTo = [](ScreenRect r, const ScreenRect& bound) {
    return ScreenRect{std::max(r.x0, bound.x0), std::max(r.y0, bound.y0), std::min(r.x1, bound.x1),
                      std::min(r.y1, bound.y1)};
  };
  const ScreenRect surface = outline ? clipTo(*outline, whole) : whole;
  const Vector3 lo = item.box.min(), hi = item.box.max();
  long area = 0;
  for (std::size_t i = 0; i < blobs_.size(); ++i) {
    if (!(item.blobs & (1u << i))) continue;
    const Blob& b = blobs_[i];
    // The disc's column (see BlobsOver) where it passes through the surface's box: every pixel
    // the disc darkens shows a point of it.
    const Vector3 columnLo(std::max(lo.x, b.top.x - b.radius), std::max(lo.y, b.top.y - b.end),
                           std::max(lo.z, b.top.z - b.radius));
    const Vector3 columnHi(std::min(hi.x, b.top.x + b.radius), std::min(hi.y, b.top.y),
                           std::min(hi.z, b.top.z + b.radius));
    const std::optional<ScreenRect> rect = ScreenRectOf(Bounds::MinMax(columnLo, columnHi), viewProjection);
    if (!rect) return false;
    const ScreenRect piece = clipTo(*rect, surface);
    if (piece.empty()) continue;
    if (patches_.size() == kMaxPatches) return false;
    patches_.push_back({piece, 1u << i, 1u << i});
    area += piece.area();
  }
  if (area * kPatchAreaShare > surface.area()) return false;
  // A pixel where pieces overlap is drawn by the first of them (the others fail the depth
  // test), so each piece takes every disc whose piece meets it, as many as one draw takes.
  for (BlobPatch& p : patches_) {
    for (const BlobPatch& q : patches_)
      if (!clipTo(p.rect, q.rect).empty()) p.blobs |= q.own;
    if (std::popcount(p.blobs) > kMaxSurfaceBlobs) return false;
  }
  return true;
}

}  // namespace roll
