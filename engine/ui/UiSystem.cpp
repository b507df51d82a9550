#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/gl/GlUiRenderer.h"

#include <algorithm>

namespace roll {
namespace {

// The renderer draws the canvases through the pass the UI layer hands it.
[[maybe_unused]] const bool gOverlayInstalled = [] {
  SetGlOverlay(GlUiRenderer::Kind());
  return true;
}();

bool gInstalled = false;

// Null both when the component is missing and when it is disabled, so callers need one test.
template <class T>
T* Enabled(const GameObject* go) {
  T* c = go->GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Lays out the children of `t`, not `t` itself; the caller must have settled `parentRect` already.
void LayoutTree(Transform* t, const Rect& parentRect) {
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    GameObject* go = child->gameObject();
    if (!go->activeSelf()) continue;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) {
      // Without a `RectTransform` there is no rect to hand down, so the children are laid out
      // against a default one.
      LayoutTree(child, Rect());
      continue;
    }
    // The order matters: the fitter runs before the rect is computed, the group arranges once this
    // rect is known, and the recursion then lays out the children.
    if (auto* fitter = Enabled<ContentSizeFitter>(go)) fitter->Fit(*rt, parentRect);
    rt->Layout(parentRect);
    if (auto* group = Enabled<LayoutGroup>(go)) group->Arrange(*rt);
    LayoutTree(child, rt->rect());
  }
}

/// Groups of one object, folded into the values inherited from above.
void ApplyGroups(const GameObject* go, float* alpha, bool* blocks) {
  // Either pointer may be null: drawing wants the alpha, the raycast wants the blocking. With 0.5
  // inherited, a group of 0.8 gives 0.4, or 0.8 if it ignores its parents.
  for (const auto& c : go->components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || !g->enabled()) continue;
    if (alpha) *alpha = g->ignoreParentGroups ? g->alpha() : *alpha * g->alpha();
    if (blocks) *blocks = g->ignoreParentGroups ? g->blocksRaycasts : (*blocks && g->blocksRaycasts);
  }
}

// Later hits overwrite earlier ones, so a child wins over its parent and a later sibling over an
// earlier one, matching the draw order.
void RaycastTree(Transform* t, Vector2 point, bool blocks, GameObject*& hit) {
  GameObject* go = t->gameObject();
  ApplyGroups(go, nullptr, &blocks);
  RectTransform* rt = go->GetComponent<RectTransform>();
  // A mask that misses the point rules out its own object and the whole subtree.
  if (rt && Enabled<RectMask2D>(go) && !rt->ContainsScreenPoint(point)) return;
  // When blocking is off the walk still goes on, because a group further down may ignore its
  // parents and turn it on again.
  if (blocks && rt) {
    Graphic* g = go->GetComponent<Graphic>();
    if (g && g->enabled() && g->raycastTarget && rt->ContainsScreenPoint(point)) hit = go;
  }
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    if (child->gameObject()->activeSelf()) RaycastTree(child, point, blocks, hit);
  }
}

// What an object inherits while drawing. It is passed by value, so changes reach the subtree but
// not the siblings. `clip` is in screen pixels and counts only while `clipped` is set.
struct DrawState {
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
  bool scaled = false;
  Matrix4x4 press = Matrix4x4::identity();  // the press scale of buttons above, in screen space
  float pixelsPerUnit = 1.0f;
};

// Takes all four corners because the matrix may rotate: a 2 by 1 rect turned by 90 degrees has
// bounds of 1 by 2.
Rect ScreenBounds(const Matrix4x4& m, const Rect& r) {
  return EnclosingRect({m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                        m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})});
}

void DrawTree(Transform* t, DrawState s, UiQuadSink& sink, UiStats& stats) {
  GameObject* go = t->gameObject();
  ApplyGroups(go, &s.alpha, nullptr);
  if (s.alpha <= 0.0f) return;
  RectTransform* rt = go->GetComponent<RectTransform>();
  Matrix4x4 world = t->localToWorldMatrix();
  if (s.scaled) world = s.press * world;

  Selectable* framed = nullptr;
  if (auto* selectable = Enabled<Selectable>(go)) {
    selectable->UpdateVisualState();
    if (rt && selectable->isSelected()) framed = selectable;
    auto* button = dynamic_cast<Button*>(selectable);
    const float k = button ? button->DrawScale(framed != nullptr) : 1.0f;
    if (rt && k != 1.0f) {
      const Vector2 c = rt->rect().center();
      const Vector3 center = world.MultiplyPoint3x4({c.x, c.y, 0});
      s.press = Matrix4x4::Translate(center) * Matrix4x4::Scale({k, k, 1}) * Matrix4x4::Translate(-center) * s.press;
      s.scaled = true;
      world = s.press * t->localToWorldMatrix();
    }
  }
  if (rt && Enabled<RectMask2D>(go)) {
    Rect r = ScreenBounds(world, rt->rect());
    if (s.clipped)
      r = Rect::MinMaxRect(std::max(r.xMin(), s.clip.xMin()), std::max(r.yMin(), s.clip.yMin()),
                           std::min(r.xMax(), s.clip.xMax()), std::min(r.yMax(), s.clip.yMax()));
    if (r.width <= 0 || r.height <= 0) return;
    s.clip = r;
    s.clipped = true;
  }
  if (rt) {
    if (Graphic* g = go->GetComponent<Graphic>(); g && g->enabled()) {
      const Color tint = g->tint();
      const Color multiply{tint.r, tint.g, tint.b, tint.a * s.alpha};
      const Rect* clip = s.clipped ? &s.clip : nullptr;
      // Shadows and outlines first, so the graphic lies on them.
      for (const auto& c : go->components()) {
        auto* effect = dynamic_cast<Shadow*>(c.get());
        if (!effect || !effect->enabled()) continue;
        const Vector2 d = effect->effectDistance;
        const bool outline = dynamic_cast<Outline*>(effect) != nullptr;
        const Vector2 offsets[4] = {d, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        sink.SetColorOverride(&effect->effectColor);
        for (int k = 0; k < (outline ? 4 : 1); ++k) {
          sink.BeginGraphic(world * Matrix4x4::Translate({offsets[k].x, offsets[k].y, 0}), multiply, clip);
          g->Populate(sink, rt->rect(), s.pixelsPerUnit);
        }
        sink.SetColorOverride(nullptr);
      }
      sink.BeginGraphic(world, multiply, clip);
      g->Populate(sink, rt->rect(), s.pixelsPerUnit);
      ++stats.graphics;
    }
    if (framed) {
      sink.BeginGraphic(world, {1, 1, 1, s.alpha}, s.clipped ? &s.clip : nullptr);
      Rect bounds;
      if (s.clipped) {
        const Matrix4x4 toLocal = world.inverse();
        const Vector3 a = toLocal.MultiplyPoint3x4({s.clip.xMin(), s.clip.yMin(), 0});
        const Vector3 b = toLocal.MultiplyPoint3x4({s.clip.xMax(), s.clip.yMax(), 0});
        bounds = Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
      }
      framed->PopulateSelectionFrame(sink, rt->rect(), s.clipped ? &bounds : nullptr);
    }
  }
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    if (child->gameObject()->activeSelf()) DrawTree(child, s, sink, stats);
  }
}

}  // namespace

void UiSystem::Install() {
  if (gInstalled) return;
  gInstalled = true;
  // The input system goes first in the phase (adding it here when no source was set yet), so
  // the pointers routed are this frame's.
  Input::SetSource(Input::source());
  PlayerLoop::AddSystem(PlayerLoop::Phase::Input, [] { EventSystem::Process(); });
}

void UiSystem::LayoutAll() { LayoutAll(Screen::width(), Screen::height()); }

// `FitScreen` comes first, as the root's rect is the base for everything below. The canvas's own
// group is arranged here because `LayoutTree` starts at the children.
void UiSystem::LayoutAll(int width, int height) {
  for (Canvas* canvas : Canvas::SortedRoots()) {
    canvas->FitScreen(width, height);
    RectTransform* rt = canvas->rectTransform();
    if (auto* group = Enabled<LayoutGroup>(canvas->gameObject())) group->Arrange(*rt);
    LayoutTree(canvas->transform(), rt->rect());
  }
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) {
  // Walks the canvases from last drawn to first, so the first canvas with a hit is the top-most
  // one.
  const auto canvases = Canvas::SortedRoots();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* hit = nullptr;
    RaycastTree((*it)->transform(), screenPoint, true, hit);
    if (hit) return hit;
  }
  return nullptr;
}

void UiSystem::BuildDrawList(int width, int height, UiDrawList& out, UiStats* stats) {
  // Kept between calls to reuse its buffers; calls share it, so they must not overlap.
  static UiQuadSink sink;
  UiStats local;
  LayoutAll(width, height);
  sink.Reset(width, height);
  const auto canvases = Canvas::SortedRoots();
  for (Canvas* canvas : canvases) {
    DrawState s;
    s.pixelsPerUnit = canvas->scaleFactor();
    DrawTree(canvas->transform(), s, sink, local);
  }
  sink.Finish(out);
  local.canvases = static_cast<int>(canvases.size());
  // Counts quads left after culling, shadow and outline copies included; `Finish` leaves the
  // sink's vertices in place, so the count still holds.
  local.quads = sink.quadCount();
  local.drawCalls = static_cast<int>(out.commands.size());
  if (stats) *stats = local;
}

}  // namespace roll
