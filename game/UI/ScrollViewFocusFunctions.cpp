#include "game/UI/ScrollViewFocusFunctions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

using namespace roll;

namespace {

// Null when the content has no parent or the parent has no RectTransform; the scroll position is
// then left as it is.
const RectTransform* ViewportOf(const RectTransform& content) {
  const Transform* parent = content.transform()->parent();
  return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Only the axes that change are set: setting an axis on which the content fits the viewport
// would pull the content to that axis' start.
void MoveTo(ScrollRect& view, Vector2 position) {
  const Vector2 now = view.normalizedPosition();
  for (int axis = 0; axis < 2; ++axis)
    if (std::fabs(position[axis] - now[axis]) > 1e-6f) view.SetNormalizedPosition(position[axis], axis);
}

}  // namespace

Vector2 ScrollViewFocusFunctions::CalculateFocusedScrollPosition(const ScrollRect& scrollView, Vector2 focusPoint) {
  Vector2 position = scrollView.normalizedPosition();
  const RectTransform* content = scrollView.content();
  const RectTransform* viewport = content ? ViewportOf(*content) : nullptr;
  if (!viewport) return position;
  const Vector2 contentSize = content->rect().size();
  const Vector3 scale = content->transform()->localScale();
  const Vector2 viewportSize = viewport->rect().size();
  const bool scrolls[2] = {scrollView.horizontal, scrollView.vertical};
  const float axisScale[2] = {scale.x, scale.y};
  for (int axis = 0; axis < 2; ++axis) {
    const float scaledContent = contentSize[axis] * axisScale[axis];
    const float view = viewportSize[axis];
    // Skipping content that fits also keeps the divisor below greater than 0.
    if (!scrolls[axis] || !(scaledContent > view)) continue;
    // With scaled content of 1000 and a view of 400, a focus at 500 gives (500 - 200) / 600 = 0.5.
    // A focus at 100 gives a negative value, is clamped to 0 and stays off centre.
    const float value = (focusPoint[axis] * axisScale[axis] - 0.5f * view) / (scaledContent - view);
    position[axis] = Mathf::Clamp01(value);
  }
  return position;
}

Vector2 ScrollViewFocusFunctions::CalculateFocusedScrollPosition(const ScrollRect& scrollView,
                                                                 const RectTransform& item) {
  const RectTransform* content = scrollView.content();
  if (!content) return scrollView.normalizedPosition();
  const Vector2 centre = item.rect().center();
  const Vector3 world = item.transform()->TransformPoint(Vector3(centre.x, centre.y, 0));
  const Vector3 local = content->transform()->InverseTransformPoint(world);
  const Vector2 size = content->rect().size();
  const Vector2 pivot = content->pivot();
  // Local coordinates count from the pivot, so this shifts them to the lower-left corner: with
  // width 1000 and pivot 0.5, a local x of -200 becomes 300.
  const Vector2 fromCorner(local.x + size.x * pivot.x, local.y + size.y * pivot.y);
  return CalculateFocusedScrollPosition(scrollView, fromCorner);
}

Routine ScrollViewFocusFunctions::FocusOnItemRoutine(Ref<ScrollRect> scrollView, Ref<RectTransform> item, float speed) {
  co_await LerpToScrollPositionRoutine(scrollView, speed, item);
}

Routine ScrollViewFocusFunctions::LerpToScrollPositionRoutine(Ref<ScrollRect> scrollView, float speed,
                                                              Ref<RectTransform> item) {
  if (!scrollView || !item) co_return;
  const Vector2 start = scrollView->normalizedPosition();
  float t = 0;
  Vector2 target = start;
  for (;;) {
    // Both references are resolved again after each wait, since either object may be destroyed
    // between frames.
    ScrollRect* view = scrollView.get();
    const RectTransform* focused = item.get();
    if (!view || !focused) co_return;
    target = CalculateFocusedScrollPosition(*view, *focused);
    // Quadratic ease-out: t = 0.5 already covers 0.75 of the way.
    const float blend = 1 - (1 - t) * (1 - t);
    MoveTo(*view, start + (target - start) * blend);
    co_await NextFrame();
    t += speed * Time::unscaledDeltaTime();
    if (!(t < 1)) break;
  }
  // The loop leaves before drawing t = 1, so this step lands exactly on the last computed target.
  if (ScrollRect* view = scrollView.get()) MoveTo(*view, target);
}
