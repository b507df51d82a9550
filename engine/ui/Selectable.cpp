#include "engine/ui/Selectable.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/UiTheme.h"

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
  // The walk starts at the control's own object, so a canvas group there counts too. A disabled
  // group is skipped whole, its ignoreParentGroups included.
  for (Transform* t = transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Tested before ignoreParentGroups, so a group that cuts off its parents can still block the
      // control itself.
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

// Clears without asking IsInteractable(), so a control switched off during a press doesn't stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateVisualState();
}

void Selectable::UpdateVisualState() {
  Graphic* g = targetGraphic();
  if (!g) return;
  const bool on = isActiveAndEnabled() && IsInteractable();
  Color c = !on            ? colors.disabledColor
            : pressed_     ? colors.pressedColor
            : isSelected() ? colors.selectedColor
                           : colors.normalColor;
  if (!isActiveAndEnabled()) c = colors.normalColor;
  const float m = colors.colorMultiplier;
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

bool Selectable::isSelected() const {
  return EventSystem::selectionShown() && EventSystem::currentSelectedGameObject() == gameObject();
}

void Selectable::PopulateSelectionFrame(UiQuadSink& sink, const Rect& rect, const Rect* bounds) const {
  if (selectionFrameWidth <= 0) return;
  const UiTexture solid = UiTexture::Solid();
  const float rim = std::max(2.0f, selectionFrameWidth * 0.45f);
  const float gap = 4.0f;
  // The frame sits just outside the rect, so it never hides the control's own face; at the
  // edge of a scroll view it moves inside, over the face, rather than be cut off.
  const float reach = gap + selectionFrameWidth + rim;
  // How far each side moves inward to stay within bounds. With a frame width of 10, rim is 4.5 and
  // reach 18.5; a control flush with the left bound gets pull[0] = 18.5, which puts the rim's
  // outer edge exactly on the bound.
  float pull[4] = {0, 0, 0, 0};  // left, bottom, right, top
  if (bounds) {
    pull[0] = std::clamp(bounds->xMin() - (rect.xMin() - reach), 0.0f, 2 * reach);
    pull[1] = std::clamp(bounds->yMin() - (rect.yMin() - reach), 0.0f, 2 * reach);
    pull[2] = std::clamp((rect.xMax() + reach) - bounds->xMax(), 0.0f, 2 * reach);
    pull[3] = std::clamp((rect.yMax() + reach) - bounds->yMax(), 0.0f, 2 * reach);
  }
  const auto ring = [&](float inset, float width, Color color) {
    const Rect r = Rect::MinMaxRect(rect.xMin() - inset - width + pull[0], rect.yMin() - inset - width + pull[1],
                                    rect.xMax() + inset + width - pull[2], rect.yMax() + inset + width - pull[3]);
    if (r.width <= 2 * width || r.height <= 2 * width) return;
    sink.AddQuad(solid, Rect(r.xMin(), r.yMin(), r.width, width), {}, color);
    sink.AddQuad(solid, Rect(r.xMin(), r.yMax() - width, r.width, width), {}, color);
    // The side strips stop short of the top and bottom ones, so a translucent colour isn't blended
    // twice at the corners.
    sink.AddQuad(solid, Rect(r.xMin(), r.yMin() + width, width, r.height - 2 * width), {}, color);
    sink.AddQuad(solid, Rect(r.xMax() - width, r.yMin() + width, width, r.height - 2 * width), {}, color);
  };
  ring(gap, selectionFrameWidth, selectionFrameColor);
  // Both rings use the same pull, so the rim stays wrapped around the frame when it moves.
  ring(gap + selectionFrameWidth, rim, {0.04f, 0.1f, 0.24f, 0.9f * selectionFrameColor.a});
}

// clang-format off
void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable_)
      .Field("targetGraphic", &Selectable::targetGraphic_)
      .Field("colors", &Selectable::colors)
      .Field("selectionFrameWidth", &Selectable::selectionFrameWidth).Range(0, 1000)
      .Field("selectionFrameColor", &Selectable::selectionFrameColor)
      .OnLoad([](Selectable& s, const GivenFields& given, std::string& why) {
        // The theme's frame, where the folder has a theme and the control does not set its own.
        // An override's copy took the frame when it was built.
        const UiTheme* theme = given.override ? nullptr : UiTheme::Find();
        if (!theme) return true;
        const SelectionFrameStyle& frame = theme->selectionFrame();
        if (!given("selectionFrameWidth")) s.selectionFrameWidth = frame.width;
        if (!given("selectionFrameColor") && !frame.color.empty())
          return theme->ColorFor(frame.color, s.selectionFrameColor, why);
        return true;
      });
}
// clang-format on

ROLL_STRUCT(ColorBlock)
ROLL_COMPONENT(Selectable, roll::Component)

}  // namespace roll
