#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>

namespace roll {

/// Lengths on a canvas (positions, sizes, paddings, spacings, in canvas units) that content may
/// give keep within ±kMaxCanvasLength: many screens of the largest canvas, and far below where
/// float steps would show or sums overflow.
inline constexpr double kMaxCanvasLength = 100000;
/// Anchors and pivots are fractions of a rect; content keeps them within ±kMaxCanvasFraction.
inline constexpr double kMaxCanvasFraction = 100;

template <class>
class TypeBuilder;

/// The rectangle of a UI object, placed inside its parent's rectangle. Sits beside the object's
/// `Transform` and drives its local position: the UI layout pass (before the pointer events and
/// again before drawing) writes the position the anchors give, so the transform's matrices,
/// tweens of the local position and scale, and parenting all work as for any object.
///
/// - `anchorMin`/`anchorMax`: corners of the anchor box, normalised within the parent's rect;
/// - `pivot`: the point of the own rect that `anchoredPosition` places, normalised within it;
/// - `anchoredPosition`: the pivot's offset from the anchor reference point (the point of the
///   anchor box at `pivot`);
/// - `sizeDelta`: the own size minus the size of the anchor box.
/// Units are canvas units (pixels divided by the canvas scale factor).
///
/// In a right-to-left language every rect with `mirror` set (the default) is placed mirrored in
/// its parent: the anchors, the pivot and the anchored position are read from the right edge,
/// so a layout that reads from the left (a row of buttons, a counter in a corner, a back button)
/// reads from the right. The fields keep their values; only the placement mirrors.
class RectTransform final : public Component {
public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);

  /// Reads the transform's local position when something else (a tween, code) moved it.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  /// The own rectangle in local space (the pivot at the origin), as of the last layout; before
  /// any layout, computed as if the parent rect were empty.
  Rect rect() const;
  /// Size of `rect()`.
  Vector2 size() const { return rect().size(); }
  /// Sets the size along one axis (0 x, 1 y) keeping the anchors: changes the size delta.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Corners in world space (for a canvas: screen pixels), clockwise from the bottom-left:
  /// bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// True when the screen point (pixels) is inside the rect as the object is placed now.
  bool ContainsScreenPoint(Vector2 point) const;
  /// The screen point in the rect's local space (z dropped).
  Vector2 ScreenToLocal(Vector2 point) const;

  /// Lays the rect out inside `parentRect` (the parent's local rect) and writes the transform's
  /// local position. Called by the layout pass.
  void Layout(const Rect& parentRect);
  /// Makes the rect exactly `rect` in local space with the transform at `position` (canvases).
  void SetDrivenRect(Vector2 size);

  /// Whether the rect follows a right-to-left language (content field "mirror").
  bool mirror = true;
  /// Whether the last layout placed the rect mirrored.
  bool mirrored() const { return mirrored_; }

  /// Content fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "mirror".
  static void Reflect(TypeBuilder<RectTransform>& t);

private:
  /// Takes over a local position written by someone else since the last layout.
  void AdoptExternalMove() const;
  Vector2 ComputeSize(const Rect& parentRect) const;
  /// The pivot as placed (mirrored or not).
  Vector2 placedPivot() const { return mirrored_ ? Vector2(1.0f - pivot_.x, pivot_.y) : pivot_; }
  /// An offset between the anchored position as set and as placed (x flips when mirrored).
  Vector2 Placed(Vector2 v) const { return mirrored_ ? Vector2(-v.x, v.y) : v; }

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};

  Rect parentRect_;          // as of the last layout
  Vector2 anchorReference_;  // anchor reference point in the parent's space, last layout
  mutable Vector2 written_;  // the local position the last layout wrote
  bool laidOut_ = false;
  bool mirrored_ = false;
};

/// The axis-aligned rectangle (x, y only) enclosing four corners, e.g. `GetWorldCorners()` of a
/// rect that is turned or scaled.
Rect EnclosingRect(const std::array<Vector3, 4>& corners);

}  // namespace roll
