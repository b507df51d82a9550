/*
 * Gives the mask component an empty reflection: it has no content fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/content/Reflection.h"

namespace roll {

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

ROLL_COMPONENT(RectMask2D, roll::Component)

}  // namespace roll
