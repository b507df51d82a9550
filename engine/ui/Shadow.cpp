#include "engine/ui/Shadow.h"

#include "engine/content/Reflection.h"

namespace roll {

void Shadow::Reflect(TypeBuilder<Shadow>& t) {
  t.Field("effectColor", &Shadow::effectColor).Field("effectDistance", &Shadow::effectDistance).Range(-1000, 1000);
}

ROLL_COMPONENT(Shadow, roll::Component)
ROLL_COMPONENT(Outline, roll::Shadow)

}  // namespace roll
