#include "engine/ui/RectTransform.h"

#include "engine/content/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"

#include <algorithm>

namespace roll {

void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; }
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; }
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

void RectTransform::AdoptExternalMove() const {
  if (!laidOut_) return;
  const Vector3 local = transform()->localPosition();
  const Vector2 now(local.x, local.y);
  if (now.x != written_.x || now.y != written_.y) {
    anchoredPosition_ = Placed(now - anchorReference_);
    written_ = now;
  }
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptExternalMove();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  AdoptExternalMove();
  anchoredPosition_ = p;
  if (!laidOut_) return;
  // Written at once, so the transform reads right before the next layout.
  const Vector3 local = transform()->localPosition();
  written_ = anchorReference_ + Placed(p);
  transform()->SetLocalPosition({written_.x, written_.y, local.z});
}

Vector2 RectTransform::ComputeSize(const Rect& parentRect) const {
  // Anchors 0 to 1 in a parent 400 wide span 400, so a size delta of -20 gives 380. Equal anchors
  // span 0 and the size delta is the size.
  const Vector2 span = Vector2::Scale(anchorMax_ - anchorMin_, parentRect.size());
  return span + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vector2 size = ComputeSize(parentRect_);
  const Vector2 pivot = placedPivot();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Solves ComputeSize for the size delta, against the parent rect of the last layout; a later
  // change of parent size still stretches the rect if its anchors are apart.
  const float span = (anchorMax_[axis] - anchorMin_[axis]) * parentRect_.size()[axis];
  sizeDelta_[axis] = size - span;
}

void RectTransform::Layout(const Rect& parentRect) {
  AdoptExternalMove();
  parentRect_ = parentRect;
  mirrored_ = mirror && Localization::RightToLeft();
  Vector2 anchorMin = anchorMin_, anchorMax = anchorMax_;
  if (mirrored_) {
    anchorMin.x = 1.0f - anchorMax_.x;
    anchorMax.x = 1.0f - anchorMin_.x;
  }
  const Vector2 boxMin = parentRect.min() + Vector2::Scale(anchorMin, parentRect.size());
  const Vector2 boxMax = parentRect.min() + Vector2::Scale(anchorMax, parentRect.size());
  anchorReference_ = boxMin + Vector2::Scale(boxMax - boxMin, placedPivot());
  const Vector2 target = anchorReference_ + Placed(anchoredPosition_);
  Transform* t = transform();
  const Vector3 local = t->localPosition();
  if (!laidOut_ || local.x != target.x || local.y != target.y) t->SetLocalPosition({target.x, target.y, local.z});
  written_ = target;
  laidOut_ = true;
}

void RectTransform::SetDrivenRect(Vector2 size) {
  anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
  mirrored_ = false;
  anchoredPosition_ = {};
  sizeDelta_ = size;
  parentRect_ = {};
  anchorReference_ = {};
  const Vector3 local = transform()->localPosition();
  written_ = {local.x, local.y};
  // A canvas is placed by its own code, so its "anchored position" is its local position.
  anchoredPosition_ = written_;
  laidOut_ = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Transform* t = transform();
  return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
          t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

Vector2 RectTransform::ScreenToLocal(Vector2 point) const {
  const Vector3 p = transform()->InverseTransformPoint({point.x, point.y, 0});
  return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
  const Rect r = rect();
  const Vector2 p = ScreenToLocal(point);
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Range(-kMaxCanvasFraction, kMaxCanvasFraction)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Range(-kMaxCanvasFraction, kMaxCanvasFraction)
      .Field("pivot", &RectTransform::pivot_)
      .Range(-kMaxCanvasFraction, kMaxCanvasFraction)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("mirror", &RectTransform::mirror);
}

ROLL_COMPONENT(RectTransform, roll::Component)

Rect EnclosingRect(const std::array<Vector3, 4>& corners) {
  // Starts from a real corner, not from 0, so a rect far from the origin is not stretched to reach
  // it.
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& v : corners) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace roll
