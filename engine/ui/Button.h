#pragma once

#include "engine/content/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace roll {

template <class>
class TypeBuilder;

/// A control that raises `onClick` when a press is released over it, if it is interactable
/// then. While pressed it draws its subtree at `pressScale` about its centre and tints its
/// target graphic with the pressed colour. `onClick` is wired in content like any scene event:
///
///     { "type": "Button", "onClick": [{ "target": "/Menu#MainMenuUIController",
///                                       "operation": "OnClickRaceButton" }] }
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
  SceneEvent<> onClick;
  /// Scale of the drawn subtree while pressed (1: none).
  float pressScale = 0.94f;
  /// Scale of the drawn subtree while selected and not pressed (1: none).
  float selectedScale = 1.05f;

  /// The scale its subtree is drawn at: `pressScale` while pressed, `selectedScale` while it
  /// shows the selection (`framed`), else 1; always 1 while it is not interactable.
  float DrawScale(bool framed) const;

  void OnPointerClick(PointerEventData& e) override;
  /// Confirmed by the gamepad or the keyboard: clicks as a press and release would.
  void OnSubmit() override;

  /// Content fields: "onClick", "pressScale", "selectedScale" (and those of Selectable).
  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace roll
