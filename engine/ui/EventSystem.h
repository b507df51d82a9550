#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace roll {

class GameObject;

/// Routes the pointers to the UI once per frame, in the input phase right after the input
/// update (so components' `Update` already sees the outcome):
/// - a press goes to the top-most raycast target under it (later siblings and higher canvas
///   sort orders on top; graphics under a canvas group that blocks no raycasts are skipped),
///   and from there to the nearest press or click handler up the hierarchy;
/// - a press that moves more than `dragThreshold` pixels becomes a drag of the nearest drag
///   handler (a scroll view); the pressed button is released and will not click;
/// - a release over the object that took the press clicks it.
/// A touch is handled as a touch; the mouse only while no finger is down. The mouse wheel turns
/// the nearest scroll handler (a scroll view) under the mouse.
///
/// Then, while `Input::directionMode()` is `Navigate`, the selection moves without a pointer:
/// - the pad's arrows (a flick of the stick presses them too) and the arrow keys select the
///   nearest selectable in their direction, by screen geometry; held, they repeat after 0.4 s
///   every 0.12 s of real time. Tab selects the next one in reading order (rows from the top,
///   each from the left), Shift+Tab the one before. A text field with the selection keeps the
///   arrow keys for its caret;
/// - with nothing selected, a move, the gamepad's A or Return selects the first selectable in
///   reading order (A or Return also submit it when it is the only one that can be reached);
/// - the gamepad's A, and Return or keypad Enter away from a text field, submit the selection
///   (`ISubmitHandler`: a button clicks once).
/// A selectable takes part when it is enabled and interactable, not hidden by an inactive object
/// or a transparent canvas group, and a press at its centre would reach it: whatever is drawn
/// over it (a popup with a screen-wide backdrop) keeps the selection out, so a popup that blocks
/// the screen keeps the selection inside itself. In a scroll view, one scrolled out of sight
/// takes part when the view can be reached, and is scrolled into view when selected.
/// A selection made this way is shown (`selectionShown`; `Selectable` draws its selected state).
/// When it stops taking part (hidden, covered, disabled, destroyed) it is dropped, and the next
/// one that can be reached is taken: the one it left for a popup when that shows again, else the
/// first. Any pointer press ends this; while the directions steer, a shown selection is dropped.
class EventSystem {
public:
  /// Pixels a press must move to become a drag.
  static float dragThreshold();
  static void SetDragThreshold(float pixels);

  /// True while some pointer is held whose press the UI took (it hit a raycast target), and in
  /// the frame it is released: game input (the swipe detector) ignores such strokes.
  static bool PointerTakenByUI();
  /// The top-most raycast target under a screen point, or null.
  static GameObject* RaycastAt(Vector2 screenPoint);

  /// The object that takes typed text (an input field) or that navigation moved to, or null.
  static GameObject* currentSelectedGameObject();
  /// Selects an object (null: nothing), shown as navigation's selection; the old one is told
  /// first.
  static void SetSelectedGameObject(GameObject* go);
  /// The selection came from navigation or `SetSelectedGameObject`, not from a pointer press.
  static bool selectionShown();
  /// One move of navigation by `direction` (x right, y up; the larger axis counts), as an arrow
  /// press does: from the selection, or to the first selectable when none is selected.
  static void Navigate(Vector2 direction);

  /// One frame of pointer routing (the UI system's input step).
  static void Process();
  /// Forgets every pointer and the selection (tests, scene changes).
  static void Reset();
};

}  // namespace roll
