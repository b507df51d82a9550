#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace roll {

template <class>
class TypeBuilder;
class UiQuadSink;

/// Tints of a control's target graphic in each state, multiplied into its colour.
struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  /// While the gamepad or the arrow keys have moved the selection to it (see `EventSystem`).
  Color selectedColor = Color::white();
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  /// Content fields: "normalColor", "pressedColor", "selectedColor", "disabledColor",
  /// "colorMultiplier".
  static void Reflect(TypeBuilder<ColorBlock>& t);
};

/// Base of the controls (button, input field, scroll bar): the `interactable` switch, the
/// press state and the state tint of `targetGraphic` (the graphic on the same object when
/// none is given). A control reacts only when it and every canvas group above it (up to one
/// that ignores its parents) are interactable.
///
/// The selected state (the gamepad or the arrow keys moved the selection here) tints with
/// `colors.selectedColor` and draws a frame of `selectionFrameColor` around the rect, with a
/// thin dark rim outside it so that it shows on light and dark backgrounds alike.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Its own switch and the canvas groups above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  /// The event system's selection is here and shown (moved here without a pointer).
  bool isSelected() const;

  /// Canvas units; 0 draws no frame.
  float selectionFrameWidth = 10.0f;
  Color selectionFrameColor{1.0f, 0.78f, 0.0f, 1.0f};

  Graphic* targetGraphic() const;
  ColorBlock colors;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

  /// Sets the target graphic's tint for the current state; the UI pass calls it every frame.
  void UpdateVisualState();
  /// Adds the selection frame around `rect` (the control's local rect) to `sink`. With
  /// `bounds` (local space: the visible area of a scroll view), the frame is pulled in to lie
  /// within them, so that it shows whole where the control touches the edge.
  void PopulateSelectionFrame(UiQuadSink& sink, const Rect& rect, const Rect* bounds = nullptr) const;

  /// Content fields: "interactable", "targetGraphic", "colors", "selectionFrameWidth",
  /// "selectionFrameColor".
  static void Reflect(TypeBuilder<Selectable>& t);

protected:
  bool pressed_ = false;

private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
};

}  // namespace roll
