#include "engine/ui/Button.h"

#include "engine/content/Reflection.h"

namespace roll {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick).Field("pressScale", &Button::pressScale).Positive();
}

ROLL_COMPONENT(Button, roll::Selectable)

}  // namespace roll
