#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/EventState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace roll {
namespace events {

State& S() {
  static State s;
  return s;
}

// Selecting the same object again updates `shown` but sends no events. The new selection is stored
// before the handlers run, so `OnDeselect` already sees it as current.
void Select(GameObject* go, bool shown) {
  State& s = S();
  s.shown = shown && go != nullptr;
  GameObject* old = s.selected.get();
  if (old == go) return;
  s.selected = Ref<GameObject>(go);
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

}  // namespace events

namespace {

using namespace events;

void Press(Pointer& p) {
  PointerEventData& d = p.data;
  d.pressPosition = d.position;
  d.delta = {};
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* hit = EventSystem::RaycastAt(d.position);
  p.taken = hit != nullptr;
  d.pointerPressRaycast = Ref<GameObject>(hit);

  // A pointer takes over from navigation.
  S().wanted = false;
  S().remembered = Ref<GameObject>();
  Select(FindHandler<ISelectHandler>(hit), false);

  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  d.pointerPress = Ref<GameObject>(press);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  GameObject* drag = FindHandler<IDragHandler>(hit);
  d.pointerDrag = Ref<GameObject>(drag);
  Execute<IInitializePotentialDragHandler>(drag,
                                           [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Move(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging && (d.position - d.pressPosition).magnitude() >= S().dragThreshold) {
    d.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // The stroke now belongs to the scroll view: the button under it lets go without a click.
    GameObject* press = d.pointerPress.get();
    if (press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = Ref<GameObject>();
    }
    d.eligibleForClick = false;
  }
  if (d.dragging && d.delta.sqrMagnitude() > 0) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends the events in a fixed order: up, click, end of drag.
void Release(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* press = d.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Looked up after `OnPointerUp` has run, so it sees the UI as that handler left it. The click
  // needs the same object under the release as under the press.
  GameObject* clickNow = FindHandler<IPointerClickHandler>(EventSystem::RaycastAt(d.position));
  if (press && d.eligibleForClick && clickNow == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pointerPress = Ref<GameObject>();
  d.pointerDrag = Ref<GameObject>();
  d.dragging = false;
}

}  // namespace

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = pixels; }

bool EventSystem::PointerTakenByUI() { return S().taken; }

GameObject* EventSystem::RaycastAt(Vector2 screenPoint) { return UiSystem::Raycast(screenPoint); }

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

// Counts as shown, so navigation checks it and drops it once it cannot be reached.
void EventSystem::SetSelectedGameObject(GameObject* go) { Select(go, true); }

bool EventSystem::selectionShown() { return S().shown && S().selected.get(); }

void EventSystem::Navigate(Vector2 direction) { MoveSelection(direction); }

void EventSystem::Process() {
  State& s = S();
  UiSystem::LayoutAll();

  struct Sample {
    int id;
    Vector2 position;
    bool down, up;
  };
  std::vector<Sample> samples;
  if (Input::touchCount() > 0) {
    for (const Touch& t : Input::touches())
      samples.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began,
                         t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled});
  } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || s.pointers.contains(-1)) {
    const Vector3 m = Input::mousePosition();
    samples.push_back({-1, {m.x, m.y}, Input::GetMouseButtonDown(0), !Input::GetMouseButton(0)});
  }

  s.taken = false;
  std::map<int, Pointer> next;
  for (const Sample& sample : samples) {
    auto it = s.pointers.find(sample.id);
    const bool known = it != s.pointers.end();
    if (!known && !sample.down) continue;  // held since before the UI looked
    Pointer p = known ? std::move(it->second) : Pointer{};
    p.data.pointerId = sample.id;
    p.data.delta = known ? sample.position - p.data.position : Vector2();
    p.data.position = sample.position;
    if (sample.down)
      Press(p);
    else
      Move(p);
    if (p.taken) s.taken = true;
    if (sample.up)
      Release(p);
    else
      next.emplace(sample.id, std::move(p));
  }
  s.pointers = std::move(next);

  // The wheel goes to the scroll handler under the mouse.
  if (const Vector2 wheel = Input::mouseScrollDelta(); wheel.sqrMagnitude() > 0) {
    PointerEventData d;
    const Vector3 m = Input::mousePosition();
    d.position = {m.x, m.y};
    d.scrollDelta = wheel;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(EventSystem::RaycastAt(d.position)),
                            [&](IScrollHandler& h) { h.OnScroll(d); });
  }

  Navigation();
}

// Drops the selection without calling `OnDeselect`. `repeatAt` can stay, as it is read only while
// an arrow is held.
void EventSystem::Reset() {
  State& s = S();
  s.pointers.clear();
  s.selected = Ref<GameObject>();
  s.taken = false;
  s.dragThreshold = 10.0f;
  s.shown = s.wanted = false;
  s.remembered = Ref<GameObject>();
  s.held = KeyCode::None;
}

}  // namespace roll
