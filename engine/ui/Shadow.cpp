/*
 * Exposes the shadow's colour and offset to content and registers both components, Outline with
 * Shadow as its base.
 */
#include "engine/ui/Shadow.h"

#include "engine/content/Reflection.h"

namespace roll {

void Shadow::Reflect(TypeBuilder<Shadow>& t) {
  t.Field("effectColor", &Shadow::effectColor).Field("effectDistance", &Shadow::effectDistance);
}

ROLL_COMPONENT(Shadow, roll::Component)
ROLL_COMPONENT(Outline, roll::Shadow)

}  // namespace roll
