#include "engine/ui/Canvas.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace roll {
namespace {

std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
// Only grows, so a canvas enabled again counts as the latest and rises to the top of its sorting
// order.
long long gEnableCount = 0;

}  // namespace

// A disabled canvas above does not count, so the inner one acts as a root meanwhile.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

std::vector<Canvas*> Canvas::SortedRoots() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Enabled())
    if (c->isRootCanvas()) roots.push_back(c);
  // Sorting orders 0, 1, 0 enabled in that sequence come out as first, third, second.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableOrder_ < b->enableOrder_;
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() { UiSystem::LayoutAll(); }

void Canvas::FitScreen(int width, int height) {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  float scale = scaler && scaler->enabled() ? scaler->ScaleFor(width, height) : 1.0f;
  // Written as a negation so NaN is caught too; the floor keeps the divisions below finite.
  if (!(scale > 1e-4f)) scale = 1e-4f;
  scaleFactor_ = scale;
  Transform* t = transform();
  const Vector3 center(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.0f);
  Vector3 parentScale = Vector3::one();
  if (Transform* p = t->parent()) parentScale = p->lossyScale();
  const auto safe = [](float v) { return v != 0.0f ? v : 1.0f; };
  // Cancels the parent's scale: a factor of 2 under a parent scaled by 4 gives a local 0.5. A zero
  // parent scale is read as 1 to avoid dividing by it.
  const Vector3 local(scale / safe(parentScale.x), scale / safe(parentScale.y), 1.0f / safe(parentScale.z));
  if (t->position() != center) t->SetPosition(center);
  if (t->rotation() != Quaternion::identity()) t->SetRotation(Quaternion::identity());
  if (t->localScale() != local) t->SetLocalScale(local);
  // Needs the RectTransform that `Awake` ensures. A 1080 × 1920 screen at scale 0.5 gives 2160 ×
  // 3840 units.
  rectTransform()->SetDrivenRect({static_cast<float>(width) / scale, static_cast<float>(height) / scale});
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UiSystem::Install();
  enableOrder_ = ++gEnableCount;
  auto& all = Enabled();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder).Range(-32768, 32767); }

ROLL_COMPONENT(Canvas, roll::Component)

}  // namespace roll
