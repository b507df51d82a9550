#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace roll {

class GameObject;

/// One pointer (a finger, or the mouse's left button) as the UI sees it. Positions in pixels,
/// origin bottom-left.
struct PointerEventData {
  /// The finger id, or -1 for the mouse.
  int pointerId = -1;
  Vector2 position;
  /// Moved since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  /// The object that took the press (its press or click handler), until release or a drag.
  Ref<GameObject> pointerPress;
  /// The object that takes the drag, if the press lies in something draggable.
  Ref<GameObject> pointerDrag;
  /// The raycast target the press hit.
  Ref<GameObject> pointerPressRaycast;
  bool dragging = false;
  /// The mouse wheel's turn this frame (notches; y above 0 away from the user).
  Vector2 scrollDelta;
  /// A release over the pressed object clicks it; a drag that begins takes this away.
  bool eligibleForClick = false;
};

/// Handlers, implemented by UI components; an event goes to the first enabled component that
/// handles it on the hit object or its nearest ancestor.
class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Told at the press, before any drag (a scroll view stops gliding).
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
/// The mouse wheel turned over it.
class IScrollHandler {
public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
/// The selected object (the one that takes typed text, or the control the gamepad or the arrow
/// keys moved to) changed to or from this one.
class ISelectHandler {
public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
/// The selected object is confirmed without a pointer (a gamepad's A, the Return key).
class ISubmitHandler {
public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit() = 0;
};

}  // namespace roll
