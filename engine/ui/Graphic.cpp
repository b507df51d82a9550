/*
 * Finds the RectTransform anew on each call and registers the content fields; the tint is not
 * among them.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace roll {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget);
}

ROLL_COMPONENT(Graphic, roll::Component)

}  // namespace roll
