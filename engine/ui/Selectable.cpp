#include "engine/ui/Selectable.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace roll {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateVisualState();
}

void Selectable::UpdateVisualState() {
  Graphic* g = targetGraphic();
  if (!g) return;
  const bool on = isActiveAndEnabled() && IsInteractable();
  Color c = !on ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  if (!isActiveAndEnabled()) c = colors.normalColor;
  const float m = colors.colorMultiplier;
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable_)
      .Field("targetGraphic", &Selectable::targetGraphic_)
      .Field("colors", &Selectable::colors);
}

ROLL_STRUCT(ColorBlock)
ROLL_COMPONENT(Selectable, roll::Component)

}  // namespace roll
