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

  /// The object that takes typed text (an input field), or null.
  static GameObject* currentSelectedGameObject();
  /// Selects an object (null: nothing); the old one is told first.
  static void SetSelectedGameObject(GameObject* go);

  /// One frame of pointer routing (the UI system's input step).
  static void Process();
  /// Forgets every pointer and the selection (tests, scene changes).
  static void Reset();
};

}  // namespace roll
