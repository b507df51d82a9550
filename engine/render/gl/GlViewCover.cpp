// The scene renderer's view-cover planning: a quad that covers the whole view with nothing in
// front of it is drawn alone, and a black fade quad over the view becomes a tint of every pixel
// instead of a blended pass.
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

bool GlSceneRenderer::NothingInFrontBut(const Item* except, float depth, const Matrix4x4& viewProjection, Vector3 eye,
                                        Vector3 forward) const {
  // The view's piece from the near plane to `depth`: the near plane's corners, and the same rays
  // carried on to `depth`. A surface whose box misses the box round it draws nothing nearer.
  const Matrix4x4 toWorld = viewProjection.inverse();
  Bounds slab(eye, Vector3::zero());
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      const Vector3 corner = toWorld.MultiplyPoint({x, y, -1});
      const float nearDepth = Vector3::Dot(corner - eye, forward);
      slab.Encapsulate(corner);
      if (nearDepth > 0) slab.Encapsulate(eye + (corner - eye) * (std::max(depth, nearDepth) / nearDepth));
    }
  const Vector3 lo = slab.min(), hi = slab.max();
  for (const auto* list : {&opaque_, &transparent_})
    for (const Item& item : *list) {
      if (&item == except) continue;
      const Vector3 a = item.box.min(), b = item.box.max();
      if (a.x <= hi.x && b.x >= lo.x && a.y <= hi.y && b.y >= lo.y && a.z <= hi.z && b.z >= lo.z) return false;
    }
  return true;
}

void GlSceneRenderer::FoldViewCover(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, RenderStats& stats) {
  tint_ = Color(0, 0, 0, 0);
  const Mesh* quad = &PrimitiveMesh::Shared(PrimitiveType::Quad);
  // Whatever covers the view in front of everything is the nearest surface of its list.
  const auto covers = [&](const Item& item) {
    if (item.mesh != quad) return false;
    const std::optional<ViewCover> cover = QuadCoversView(item.model, viewProjection, eye, forward);
    return cover && NothingInFrontBut(&item, cover->farDepth, viewProjection, eye, forward);
  };
  if (!opaque_.empty() && covers(opaque_.front())) {
    stats.covered = static_cast<int>(opaque_.size() - 1 + transparent_.size());
    opaque_.resize(1);
    transparent_.clear();
    return;
  }
  if (transparent_.empty()) return;
  // A black, matte, untextured surface shows only its emission, the same on every pixel while
  // no fog reaches it: blending it over the frame is the same as mixing that colour into every
  // pixel the scene draws, and the clear colour, at no cost per pixel in the low quality.
  const Item& fade = transparent_.back();
  const Material& m = *fade.material;
  const Color c = m.color();
  if (c.r != 0 || c.g != 0 || c.b != 0 || m.smoothness() != 0 || !m.mainTexture().empty()) return;
  if (fade.mesh != quad) return;
  const std::optional<ViewCover> cover = QuadCoversView(fade.model, viewProjection, eye, forward);
  if (!cover || !NothingInFrontBut(&fade, cover->farDepth, viewProjection, eye, forward)) return;
  if (RenderSettings::fog() && RenderSettings::fogStartDistance() < cover->farDistance) return;
  const Color e = m.emission();
  tint_ = Color(Mathf::Clamp01(e.r), Mathf::Clamp01(e.g), Mathf::Clamp01(e.b), c.a);
  transparent_.pop_back();
  ++stats.tints;
}

}  // namespace roll
