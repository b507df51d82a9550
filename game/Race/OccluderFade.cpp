#include "game/Race/OccluderFade.h"

#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace roll;

namespace {

/// Whether the segment from `a` to `b` meets the box (slab test).
bool SegmentHitsBox(Vector3 a, Vector3 b, Vector3 lo, Vector3 hi) {
  float enter = 0, leave = 1;
  const Vector3 d = b - a;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-8f) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - a[axis]) / d[axis];
    float t1 = (hi[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = Mathf::Max(enter, t0);
    leave = Mathf::Min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

bool OccluderFade::SightFrom(Vector3 from, Sight& sight) const {
  if (!target) return false;
  sight.from = from;
  sight.centre = target->position();
  const Vector3 toTarget = sight.centre - from;
  if (toTarget.magnitude() <= 1e-4f) return false;
  // Side and top points square to the line of sight.
  const Vector3 side = Vector3::Cross(Vector3::up(), toTarget).normalized() * targetRadius;
  const Vector3 top = Vector3::Cross(toTarget, side).normalized() * targetRadius;
  // Parallel lines, so that something coming into the view is seen the same distance ahead of
  // the centre line near the camera as near the ball.
  sight.offsets[0] = Vector3::zero();
  sight.offsets[1] = side;
  sight.offsets[2] = -side;
  sight.offsets[3] = top;
  Bounds reach(from, Vector3::zero());
  for (const Vector3& o : sight.offsets) {
    reach.Encapsulate(from + o);
    reach.Encapsulate(sight.centre + o);
  }
  sight.lo = reach.min();
  sight.hi = reach.max();
  return true;
}

bool OccluderFade::Blocks(const MeshRenderer& renderer, Vector3 from) const {
  Sight sight;
  return SightFrom(from, sight) && Blocks(renderer, renderer.GetComponent<MeshFilter>(), sight);
}

bool OccluderFade::Blocks(const MeshRenderer& renderer, const MeshFilter* filter, const Sight& sight) {
  if (!filter || !filter->sharedMesh()) return false;
  // A cheap world-box test first, then the mesh's own box in its local space.
  const Bounds local = filter->sharedMesh()->bounds();
  const Bounds world = local.Transformed(renderer.transform()->localToWorldMatrix());
  const Vector3 wlo = world.min(), whi = world.max();
  for (int axis = 0; axis < 3; ++axis)
    if (whi[axis] < sight.lo[axis] || wlo[axis] > sight.hi[axis]) return false;

  const Matrix4x4 toLocal = renderer.transform()->worldToLocalMatrix();
  for (const Vector3& o : sight.offsets)
    if (SegmentHitsBox(toLocal.MultiplyPoint3x4(sight.from + o), toLocal.MultiplyPoint3x4(sight.centre + o),
                       local.min(), local.max()))
      return true;
  return false;
}

const MeshFilter* OccluderFade::FadingMesh(const MeshRenderer& renderer) {
  const Ref<MeshRenderer> key(const_cast<MeshRenderer*>(&renderer));
  auto known = mayFade_.find(key);
  if (known != mayFade_.end()) return known->second.get();
  // The racers' own looks (on any layer) never fade: only scenery hides the ball.
  const bool may = occluderLayers.Contains(renderer.gameObject()->layer()) &&
                   !renderer.gameObject()->GetComponentInParent<GameMechanic>(true);
  MeshFilter* filter = may ? renderer.GetComponent<MeshFilter>() : nullptr;
  mayFade_.emplace(key, Ref<MeshFilter>(filter));
  return filter;
}

void OccluderFade::Apply(MeshRenderer& renderer, Faded& state) const {
  Material* material = renderer.material();
  Color c = material->color();
  c.a = state.baseAlpha * state.share;
  material->SetColor(c);
}

void OccluderFade::Refresh() {
  if (!target) return;
  const Vector3 from = transform()->position();
  const float step = fadeTime > 0 ? Time::deltaTime() / fadeTime : 1;
  const float low = Mathf::Clamp01(fadedAlpha);

  // The sight is the same for every surface this frame: worked out once.
  std::vector<MeshRenderer*> blocking;
  Sight sight;
  if (SightFrom(from, sight))
    for (MeshRenderer* renderer : MeshRenderer::all())
      if (renderer)
        if (const MeshFilter* mesh = FadingMesh(*renderer); mesh && Blocks(*renderer, mesh, sight))
          blocking.push_back(renderer);

  for (MeshRenderer* renderer : blocking) {
    auto [it, added] = faded_.try_emplace(Ref<MeshRenderer>(renderer));
    if (added) it->second.baseAlpha = renderer->material()->color().a;
  }
  for (auto it = faded_.begin(); it != faded_.end();) {
    MeshRenderer* renderer = it->first.get();
    if (!renderer) {
      it = faded_.erase(it);
      continue;
    }
    const bool inTheWay = std::find(blocking.begin(), blocking.end(), renderer) != blocking.end();
    Faded& state = it->second;
    state.share = Mathf::MoveTowards(state.share, inTheWay ? low : 1.0f, step);
    Apply(*renderer, state);
    if (!inTheWay && state.share >= 1)
      it = faded_.erase(it);
    else
      ++it;
  }
}

float OccluderFade::FadeOf(const MeshRenderer* renderer) const {
  auto it = faded_.find(Ref<MeshRenderer>(const_cast<MeshRenderer*>(renderer)));
  return it == faded_.end() ? 1.0f : it->second.share;
}

void OccluderFade::OnDisable() {
  // Whatever was faded stands whole again.
  for (auto& [ref, state] : faded_)
    if (MeshRenderer* renderer = ref.get()) {
      state.share = 1;
      Apply(*renderer, state);
    }
  faded_.clear();
}

// clang-format off
void OccluderFade::Reflect(TypeBuilder<OccluderFade>& t) {
  t.Field("target", &OccluderFade::target).Required()
      .Field("occluderLayers", &OccluderFade::occluderLayers)
      .Field("fadedAlpha", &OccluderFade::fadedAlpha).Range(0, 1)
      .Field("fadeTime", &OccluderFade::fadeTime).Min(0)
      .Field("targetRadius", &OccluderFade::targetRadius).Min(0);
}
// clang-format on

ROLL_COMPONENT(OccluderFade, roll::Component)
