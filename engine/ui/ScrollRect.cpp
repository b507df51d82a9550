#include "engine/ui/ScrollRect.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace roll {
namespace {

/// How far the content goes past an end while dragged `overStretching` beyond it: less and
/// less as it goes, never more than the viewport.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a viewport of 100, pulling 100 past the end shows 1 - 1/1.55 of it, about 35; the result
  // nears 100 but does not reach it.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  RectTransform* c = content();
  // Without content, or with content that has no parent, there is no viewport, and ToViewport then
  // returns its point unchanged.
  if (!c || !c->transform()->parent()) return nullptr;
  return c->transform()->parent()->gameObject()->GetComponent<RectTransform>();
}

Vector2 ScrollRect::ToViewport(Vector2 screen) const {
  RectTransform* v = viewport();
  return v ? v->ScreenToLocal(screen) : screen;
}

void ScrollRect::GetBounds(Bounds& view, Bounds& bounds) const {
  RectTransform* v = viewport();
  RectTransform* c = content();
  const Rect vr = v ? v->rect() : Rect();
  view = {vr.min(), vr.max()};
  if (!c) {
    bounds = view;
    return;
  }
  // Goes through world corners so that the content's own scale and rotation count in the box.
  const auto corners = c->GetWorldCorners();
  bounds.min = bounds.max = ToViewport({corners[0].x, corners[0].y});
  for (const Vector3& w : corners) {
    const Vector2 p = ToViewport({w.x, w.y});
    bounds.min = Vector2::Min(bounds.min, p);
    bounds.max = Vector2::Max(bounds.max, p);
  }
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // Content 200 high in a view of 500 with pivot y 1 has an excess of 300, all added below.
    // Resting at the top then counts as in bounds; without the widening, CalculateOffset would
    // pull short content to the bottom.
    const float excess = view.size()[axis] - bounds.size()[axis];
    if (excess > 0) {
      bounds.min[axis] -= excess * pivot[axis];
      bounds.max[axis] += excess * (1.0f - pivot[axis]);
    }
  }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view, bounds;
  GetBounds(view, bounds);
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    const float min = bounds.min[axis] + delta[axis], max = bounds.max[axis] + delta[axis];
    const float minOffset = view.min[axis] - min;
    const float maxOffset = view.max[axis] - max;
    // A negative minOffset means a gap at the left or bottom, a positive maxOffset one at the
    // right or top. For a view of 0 to 100 and content from -150 to 50, the answer is +50. The
    // tolerance keeps rounding noise from counting as a gap.
    if (minOffset < -0.001f)
      offset[axis] = minOffset;
    else if (maxOffset > 0.001f)
      offset[axis] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  // An unchanged position returns here, so the callback does not fire for it.
  if (position.x == now.x && position.y == now.y) return;
  c->SetAnchoredPosition(position);
  if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  const auto corners = target.GetWorldCorners();
  Vector2 min = ToViewport({corners[0].x, corners[0].y}), max = min;
  for (const Vector3& w : corners) {
    const Vector2 p = ToViewport({w.x, w.y});
    min = Vector2::Min(min, p);
    max = Vector2::Max(max, p);
  }
  const Rect view = v->rect();
  const bool enabled[2] = {horizontal, vertical};
  Vector2 move;
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    // Left and top edges win when the target does not fit.
    const bool top = axis == 1;
    // y grows upwards, so the leading edge is max on y and min on x. In a view of 0 to 100, a
    // target at x 120 to 150 moves by -50.
    if (top ? max[axis] > view.max()[axis] : min[axis] < view.min()[axis])
      move[axis] = top ? view.max()[axis] - max[axis] : view.min()[axis] - min[axis];
    else if (top ? min[axis] < view.min()[axis] : max[axis] > view.max()[axis])
      move[axis] = top ? view.min()[axis] - min[axis] : view.max()[axis] - max[axis];
    // Overrides the choice above, which may have aligned the far edge of an oversized target.
    if (max[axis] - min[axis] > view.size()[axis])
      move[axis] = top ? view.max()[axis] - max[axis] : view.min()[axis] - min[axis];
  }
  velocity_ = Vector2::zero();
  if (move.sqrMagnitude() > 0) SetContentAnchoredPosition(c->anchoredPosition() + move);
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds view, bounds;
  GetBounds(view, bounds);
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // Nothing is hidden on this axis, and dividing by such a length would blow up.
    if (hidden <= 0.001f) {
      out[axis] = view.min[axis] > bounds.min[axis] + 0.001f ? 1.0f : 0.0f;
      continue;
    }
    // Content 300 long in a view of 100 hides 200; with its start 50 before the view's start this
    // reads 0.25.
    out[axis] = (view.min[axis] - bounds.min[axis]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  // The axes are set one after the other, so the callback can run twice, the first time with only
  // x in place.
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content();
  if (!c) return;
  Bounds view, bounds;
  GetBounds(view, bounds);
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // The inverse of normalizedPosition: 0.25 of 200 hidden puts the content's start 50 before the
  // view's. The value is not clamped, so one outside 0 to 1 goes past the ends.
  const float wantedMin = view.min[axis] - value * hidden;
  const float move = wantedMin - bounds.min[axis];
  if (std::fabs(move) < 0.001f) return;
  // The content's parent is the viewport, so viewport units are its anchored units.
  Vector2 p = c->anchoredPosition();
  p[axis] += move;
  c->SetAnchoredPosition(p);
  velocity_[axis] = 0;
  if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // A refused start leaves the drag flag as it was; OnDrag does nothing while that flag is false.
  if (!content() || !isActiveAndEnabled()) return;
  dragging_ = true;
  pointerStart_ = ToViewport(e.position);
  contentStart_ = content()->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content()) return;
  const Vector2 cursor = ToViewport(e.position);
  // Measured from the start of the drag, not from the last event, so the rubber-band shortening
  // does not build up.
  Vector2 position = contentStart_ + (cursor - pointerStart_);
  const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Bounds view, bounds;
    GetBounds(view, bounds);
    // The offset has put the content back at its end; this lets it past again by the shortened
    // amount. An offset of -100 in a view of 100 leaves it about 35 beyond.
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content();
  if (!c || !isActiveAndEnabled() || dragging_) return;
  Vector2 wheel = e.scrollDelta;
  // Only one axis scrolls: a sideways turn works it too.
  if (vertical && !horizontal) {
    // A turn of (2, 0.5) becomes y -2, which at a sensitivity of 60 moves the content up by 120.
    if (std::fabs(wheel.x) > std::fabs(wheel.y)) wheel.y = -wheel.x;
    wheel.x = 0;
  } else if (horizontal && !vertical) {
    if (std::fabs(wheel.y) > std::fabs(wheel.x)) wheel.x = -wheel.y;
    wheel.y = 0;
  }
  // Turning away from the user shows what is above: the content moves down.
  const Vector2 now = c->anchoredPosition();
  Vector2 position = now + Vector2(-wheel.x, -wheel.y) * scrollSensitivity;
  if (movementType != MovementType::Unrestricted) position = position + CalculateOffset(position - now);
  velocity_ = {};
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Otherwise the first drag sample after enabling could take a move made in between for speed.
  hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  // The speed sample below divides by this time.
  if (dt <= 0) return;
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0)) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring starts from the current velocity, so a glide that crosses an end runs on into
      // it and is then drawn back.
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                           std::max(elasticity, 1e-3f), std::numeric_limits<float>::infinity(), dt);
        // Speeds under one unit per second are dropped, which lets the motion come to rest.
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // 1000 falls to 135, and two steps of half a second multiply to the same.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  const Vector2 now = c->anchoredPosition();
  if (dragging_ && inertia && hasPrevious_) {
    const Vector2 v = (now - previousPosition_) / dt;
    // Blends in part of the newest speed, 20% for a frame of 0.02 s. One jerky frame then counts
    // for little, and holding still before release lets the glide die away.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
  }
  // Recorded outside drags as well, so the first sample of a drag has the preceding step to
  // compare with.
  previousPosition_ = now;
  hasPrevious_ = true;
}

// clang-format off
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content_).Required()
      .Field("viewport", &ScrollRect::viewport_)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity).Range(0, 100)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate).Range(0, 1)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity).Range(-1000, 1000);
}
// clang-format on

ROLL_ENUM(MovementType, {{"Unrestricted", MovementType::Unrestricted},
                         {"Elastic", MovementType::Elastic},
                         {"Clamped", MovementType::Clamped}})
ROLL_COMPONENT(ScrollRect, roll::Component)

}  // namespace roll
