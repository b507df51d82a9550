/*
 * Turns the preferred size of a rect's content into a size delta on the axes set to fit, leaving
 * the other axis as it was.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/content/Reflection.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace roll {

void ContentSizeFitter::Fit(RectTransform& rt, const Rect& parentRect) {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  // The part of the size that comes from the anchors; the delta is what is added to it. Anchors 0
  // to 1 in a 400-wide parent with a preferred width of 300 give a delta of −100.
  const Vector2 span = Vector2::Scale(rt.anchorMax() - rt.anchorMin(), parentRect.size());
  Vector2 delta = rt.sizeDelta();
  const float width = span.x + delta.x;
  // Width first: a wrapped text or a grid needs it for its height.
  Vector2 preferred = LayoutGroup::PreferredSizeOf(rt, width);
  if (horizontalFit == FitMode::PreferredSize) {
    delta.x = preferred.x - span.x;
    // Measured again because the height may depend on the new width.
    preferred = LayoutGroup::PreferredSizeOf(rt, preferred.x);
  }
  if (verticalFit == FitMode::PreferredSize) delta.y = preferred.y - span.y;
  rt.SetSizeDelta(delta);
}

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

ROLL_ENUM(FitMode, {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}})
ROLL_COMPONENT(ContentSizeFitter, roll::Component)

}  // namespace roll
