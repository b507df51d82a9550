#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"

namespace roll {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSubmit() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick)
      .Field("pressScale", &Button::pressScale).Positive().Max(10)
      .Field("selectedScale", &Button::selectedScale).Positive().Max(10);
}

ROLL_COMPONENT(Button, roll::Selectable)

}  // namespace roll
