#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"

namespace roll {

float Button::DrawScale(bool framed) const {
  if (!IsInteractable()) return 1.0f;
  if (isPressed()) return pressScale;
  return framed ? selectedScale : 1.0f;
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSubmit() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// clang-format off
void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick)
      .Field("pressScale", &Button::pressScale).Positive().Max(10)
      .Field("selectedScale", &Button::selectedScale).Positive().Max(10);
}
// clang-format on

ROLL_COMPONENT(Button, roll::Selectable)

}  // namespace roll
