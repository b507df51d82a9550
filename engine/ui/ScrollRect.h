#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace roll {

template <class>
class TypeBuilder;

/// What happens at the ends: the content may pass them and springs back (Elastic), stops there
/// (Clamped), or goes anywhere (Unrestricted).
enum class MovementType { Unrestricted, Elastic, Clamped };

/// A scroll view: dragging moves `content` inside `viewport` (its parent) on the enabled
/// axes; released, it glides on with `inertia`, slowing by `decelerationRate` per second, and
/// springs back inside the ends within about `elasticity` seconds. Runs on unscaled time in
/// the late frame step. `normalizedPosition` is (0, 0) with the content's bottom-left at the
/// viewport's bottom-left and (1, 1) at the top-right; an axis on which the content fits the
/// viewport reads 0 (1 when the content is placed above/right of the viewport's start).
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = Ref<RectTransform>(c); }
  /// The viewport: the field when set, else the content's parent.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = Ref<RectTransform>(v); }

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  /// Canvas units the content moves per notch of the mouse wheel.
  float scrollSensitivity = 60.0f;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void SetNormalizedPosition(float value, int axis);

  /// Moves the content at once, on the enabled axes, just far enough that `target` (a rect
  /// inside the content) lies within the viewport; a target larger than the viewport is shown
  /// from its top-left. Stops any glide.
  void ScrollIntoView(const RectTransform& target);

  /// Called whenever the content moves, with the normalised position.
  std::function<void(Vector2)> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  /// The wheel scrolls the enabled axis (a vertical view also takes a sideways turn), and never
  /// past the ends.
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Content fields: "content", "viewport", "horizontal", "vertical", "movementType",
  /// "elasticity", "inertia", "decelerationRate", "scrollSensitivity".
  static void Reflect(TypeBuilder<ScrollRect>& t);

private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  /// The viewport's rect and the content's, in the viewport's space; content smaller than the
  /// viewport is widened to it about the content's pivot.
  void GetBounds(Bounds& view, Bounds& content) const;
  /// How far the content must move (after moving by `delta`) to be back inside the ends.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  Vector2 ToViewport(Vector2 screen) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
};

}  // namespace roll
