#include "engine/ui/Selectable.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace roll {

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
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
  Color c = !on        ? colors.disabledColor
            : pressed_ ? colors.pressedColor
            : isSelected() ? colors.selectedColor
                           : colors.normalColor;
  if (!isActiveAndEnabled()) c = colors.normalColor;
  const float m = colors.colorMultiplier;
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

bool Selectable::isSelected() const {
  return EventSystem::selectionShown() && EventSystem::currentSelectedGameObject() == gameObject();
}

void Selectable::PopulateSelectionFrame(UiQuadSink& sink, const Rect& rect) const {
  if (selectionFrameWidth <= 0) return;
  const UiTexture solid = UiTexture::Solid();
  // The frame sits just outside the rect, so it never hides the control's own face.
  const auto ring = [&](float inset, float width, Color color) {
    const Rect r = Rect::MinMaxRect(rect.xMin() - inset - width, rect.yMin() - inset - width, rect.xMax() + inset + width,
                                    rect.yMax() + inset + width);
    sink.AddQuad(solid, Rect(r.xMin(), r.yMin(), r.width, width), {}, color);
    sink.AddQuad(solid, Rect(r.xMin(), r.yMax() - width, r.width, width), {}, color);
    sink.AddQuad(solid, Rect(r.xMin(), r.yMin() + width, width, r.height - 2 * width), {}, color);
    sink.AddQuad(solid, Rect(r.xMax() - width, r.yMin() + width, width, r.height - 2 * width), {}, color);
  };
  const float rim = std::max(2.0f, selectionFrameWidth * 0.45f);
  ring(4.0f, selectionFrameWidth, selectionFrameColor);
  ring(4.0f + selectionFrameWidth, rim, {0.04f, 0.1f, 0.24f, 0.9f * selectionFrameColor.a});
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable_)
      .Field("targetGraphic", &Selectable::targetGraphic_)
      .Field("colors", &Selectable::colors)
      .Field("selectionFrameWidth", &Selectable::selectionFrameWidth).Min(0)
      .Field("selectionFrameColor", &Selectable::selectionFrameColor);
}

ROLL_STRUCT(ColorBlock)
ROLL_COMPONENT(Selectable, roll::Component)

}  // namespace roll
