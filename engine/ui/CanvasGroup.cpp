#include "engine/ui/CanvasGroup.h"

#include "engine/content/Reflection.h"

namespace roll {

// clang-format off
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_).Range(0, 1)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .Operation("SetAlpha", &CanvasGroup::SetAlpha);
}
// clang-format on

ROLL_COMPONENT(CanvasGroup, roll::Component)

}  // namespace roll
