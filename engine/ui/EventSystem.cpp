/*
 * Turns touch, mouse, wheel and key input into calls on UI handlers. Each `Process` lays the UI
 * out, feeds every pointer through press, move and release, sends the wheel on, and runs
 * navigation last. Pointers are kept by id between calls, so a press, its drag and its click share
 * one record. Pointers and navigation share a single selection; a press takes it over and drops
 * whatever navigation was waiting for.
 */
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

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace roll {
namespace {

struct Pointer {
  PointerEventData data;
  // Set by the press alone: a stroke that began on the UI stays the UI's after leaving it, and one
  // that began outside never becomes the UI's.
  bool taken = false;
};

struct State {
  std::map<int, Pointer> pointers;
  Ref<GameObject> selected;
  // Whether a pointer sampled in the latest `Process` has its own `taken` set.
  bool taken = false;
  float dragThreshold = 10.0f;
  // Navigation without a pointer.
  bool shown = false;           // the selection came from navigation (or was set by code)
  bool wanted = false;          // a shown selection was lost: take the next one that can be reached
  Ref<GameObject> remembered;   // a shown selection that something was drawn over
  KeyCode held = KeyCode::None;  // the arrow that repeats while held
  // Unscaled time, so arrows repeat while the game is paused through the time scale.
  float repeatAt = 0;
};

// An arrow pressed at 1.0 s repeats from 1.4 s, then about every 0.12 s, counted from the frame
// that repeated.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.12f;

State& S() {
  static State s;
  return s;
}

template <class I>
bool Handles(const GameObject* go) {
  for (const auto& c : go->components())
    if (c->enabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

/// The hit object or its nearest active ancestor with an enabled handler of I.
template <class I>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    // An inactive object ends the search instead of passing it on to its parents.
    if (!o->activeInHierarchy()) return nullptr;
    if (Handles<I>(o)) return o;
  }
  return nullptr;
}

/// Calls `f` on every enabled handler of I on `go`.
template <class I, class F>
void Execute(GameObject* go, F&& f) {
  if (!go || !go->activeInHierarchy()) return;
  // Snapshot: a handler may add or remove components.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components())
    if (c->enabled() && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  // Checked again before each call, as an earlier handler may have destroyed or disabled this one.
  for (auto& h : handlers)
    if (Component* c = h.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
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

/// A selectable that navigation may take, where it is on the screen.
struct Candidate {
  Selectable* selectable = nullptr;
  Rect rect;                    // screen pixels
  Rect visible;                 // the part inside the masks above it (may be empty)
  ScrollRect* scroll = nullptr;  // the nearest scroll view above it
};

Rect ScreenRect(const RectTransform& rt) { return EnclosingRect(rt.GetWorldCorners()); }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that only share an edge do not overlap.
  return x1 > x0 && y1 > y0 ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect();
}

// Anything thinner than a pixel counts as empty.
bool NonEmpty(const Rect& r) { return r.width >= 1.0f && r.height >= 1.0f; }

// Walks the active subtree depth first. Alpha, clip and scroll view are passed down by value, so
// what one child changes does not reach its siblings.
void Collect(Transform* t, float alpha, const Rect* clip, ScrollRect* scroll, std::vector<Candidate>& out) {
  GameObject* go = t->gameObject();
  for (const auto& component : go->components())
    if (auto* g = dynamic_cast<CanvasGroup*>(component.get()); g && g->enabled())
      alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
  // Skips the children too. Groups of 0.1 and 0.1 multiply to 0.01, which is already hidden.
  if (alpha <= 0.01f) return;  // hidden
  RectTransform* rt = go->GetComponent<RectTransform>();
  if (ScrollRect* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled()) scroll = sr;
  Rect mask;
  if (rt) {
    const Rect rect = ScreenRect(*rt);
    Selectable* sel = go->GetComponent<Selectable>();
    if (sel && sel->enabled() && sel->IsInteractable() && NonEmpty(rect))
      out.push_back({sel, rect, clip ? Intersect(rect, *clip) : rect, scroll});
    if (RectMask2D* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
      // Set after the object's own candidate is added, so a mask clips what lies below it but not
      // itself. `mask` lives in this call's frame, which outlasts the recursion that points to it.
      mask = clip ? Intersect(rect, *clip) : rect;
      clip = &mask;
    }
  }
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    if (child->gameObject()->activeSelf()) Collect(child, alpha, clip, scroll, out);
  }
}

std::vector<Candidate> Candidates() {
  std::vector<Candidate> out;
  // Starts at root canvases only; nested ones are met on the way down, so no control is listed
  // twice.
  for (Canvas* canvas : Canvas::SortedRoots()) Collect(canvas->transform(), 1.0f, nullptr, nullptr, out);
  return out;
}

bool Within(const GameObject* hit, const GameObject* root) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

/// A press at the candidate's centre (of its visible part) would reach it; one scrolled out of
/// sight counts when its scroll view can be reached.
bool Reachable(const Candidate& c) {
  // A hit on a child, such as a label on a button, counts as reaching the control.
  if (NonEmpty(c.visible)) return Within(EventSystem::RaycastAt(c.visible.center()), c.selectable->gameObject());
  if (!c.scroll) return false;
  RectTransform* view = c.scroll->viewport();
  if (!view) return false;
  // Tests the middle of the viewport in place of the control: if something covers the list there,
  // what is scrolled out of it is out of reach too.
  return Within(EventSystem::RaycastAt(ScreenRect(*view).center()), c.scroll->gameObject());
}

std::vector<Candidate> ReachableCandidates() {
  std::vector<Candidate> all = Candidates();
  std::erase_if(all, [](const Candidate& c) { return !Reachable(c); });
  return all;
}

/// Rows from the top, each from the left: a candidate whose centre lies within half the smaller
/// height of a row's first one joins that row.
void ReadingOrder(std::vector<Candidate>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Candidate& a, const Candidate& b) { return a.rect.center().y > b.rect.center().y; });
  std::vector<Candidate> out;
  for (std::size_t i = 0; i < list.size();) {
    std::size_t j = i + 1;
    // Compares with the row's first entry, not the previous one, so a slowly falling line cannot
    // grow into one row. With heights of 20 and centres at 100, 92 and 84, the second joins (8 ≤
    // 10) and the third starts a new row (16 > 10).
    while (j < list.size() &&
           list[i].rect.center().y - list[j].rect.center().y <= 0.5f * std::min(list[i].rect.height, list[j].rect.height))
      ++j;
    std::stable_sort(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(j),
                     [](const Candidate& a, const Candidate& b) { return a.rect.xMin() < b.rect.xMin(); });
    i = j;
  }
}

// Also scrolls the control into view, which is what makes candidates outside the visible part of a
// list usable.
void SelectCandidate(const Candidate& c) {
  Select(c.selectable->gameObject(), true);
  S().wanted = false;
  if (c.scroll)
    if (RectTransform* rt = c.selectable->GetComponent<RectTransform>()) c.scroll->ScrollIntoView(*rt);
}

// The result points into `list` and is good only until the list is sorted or changed.
const Candidate* Find(const std::vector<Candidate>& list, const GameObject* go) {
  for (const Candidate& c : list)
    if (c.selectable->gameObject() == go) return &c;
  return nullptr;
}

/// With nothing selected: the selection left for a popup when it can be reached again, else the
/// first in reading order.
bool SelectFirst(std::vector<Candidate>& list) {
  if (list.empty()) return false;
  // When the remembered control is not reachable yet it stays remembered. So a popup can take the
  // selection meanwhile, and once its own control is gone the next call returns to the one
  // underneath.
  if (const Candidate* back = Find(list, S().remembered.get())) {
    SelectCandidate(*back);
    S().remembered = Ref<GameObject>();
    return true;
  }
  ReadingOrder(list);
  SelectCandidate(list.front());
  return true;
}

// Moves to the best-scoring control ahead in `direction`. Without a reachable current selection it
// only picks a first one; with nothing ahead the selection stays.
void MoveSelection(Vector2 direction) {
  std::vector<Candidate> list = ReachableCandidates();
  const Candidate* from = Find(list, S().selected.get());
  if (!from) {
    SelectFirst(list);
    return;
  }
  const Vector2 d = direction.normalized();
  if (d.sqrMagnitude() == 0) return;
  // From the edge of the current rect in that direction: the best is near and along the way,
  // and one that shares the current rect's row (or column) beats any that does not.
  const Vector2 half = from->rect.size() * 0.5f;
  const Vector2 origin = from->rect.center() + Vector2(d.x * half.x, d.y * half.y);
  // The main axis decides what sharing a row or column means; an exact diagonal counts as
  // horizontal.
  const bool acrossX = std::fabs(d.x) >= std::fabs(d.y);
  const Candidate* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : list) {
    if (&c == from) continue;
    const Vector2 v = c.rect.center() - origin;
    const float along = Vector2::Dot(v, d);
    // The centre must lie beyond the current rect's leading edge, which leaves out controls behind
    // or level with it.
    if (along <= 0) continue;
    const bool inBeam = acrossX ? c.rect.yMin() < from->rect.yMax() && c.rect.yMax() > from->rect.yMin()
                                : c.rect.xMin() < from->rect.xMax() && c.rect.xMax() > from->rect.xMin();
    // Nearness times alignment: 100 pixels straight ahead scores 100 / 10000 = 0.01, while 100
    // ahead and 100 aside scores 100 / 20000 = 0.005. Beyond one pixel this part stays below 1, so
    // the bonus of 1 for a shared row or column decides first.
    const float score = along / std::max(v.sqrMagnitude(), 1e-4f) + (inBeam ? 1.0f : 0.0f);
    if (score > bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  if (best) SelectCandidate(*best);
}

void TabSelection(bool back) {
  std::vector<Candidate> list = ReachableCandidates();
  const Candidate* from = Find(list, S().selected.get());
  if (!from) {
    SelectFirst(list);
    return;
  }
  // Taken before sorting, because `from` points at a place in the list whose content the sort may
  // change.
  const GameObject* current = from->selectable->gameObject();
  ReadingOrder(list);
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const Candidate& c) { return c.selectable->gameObject() == current; });
  const long n = static_cast<long>(list.size());
  // Going back adds n − 1 instead of subtracting 1, so the remainder never sees a negative number:
  // from 0 of 4, (0 + 3) % 4 = 3. Forward from 3 wraps to 0.
  const long i = ((at - list.begin()) + (back ? n - 1 : 1)) % n;
  SelectCandidate(list[static_cast<std::size_t>(i)]);
}

// While a field has the focus, the keyboard arrows and Return are left to it; the gamepad still
// navigates.
bool TextFieldSelected() {
  GameObject* go = S().selected.get();
  InputField* field = go ? go->GetComponent<InputField>() : nullptr;
  return field && field->isFocused();
}

/// The direction of an arrow that went down this frame, or repeats while held.
Vector2 ArrowMove() {
  struct Arrow {
    KeyCode key;
    Vector2 direction;
  };
  static constexpr Arrow kArrows[] = {
      {KeyCode::GamepadDpadUp, {0, 1}},    {KeyCode::GamepadDpadDown, {0, -1}}, {KeyCode::GamepadDpadLeft, {-1, 0}},
      {KeyCode::GamepadDpadRight, {1, 0}}, {KeyCode::UpArrow, {0, 1}},          {KeyCode::DownArrow, {0, -1}},
      {KeyCode::LeftArrow, {-1, 0}},       {KeyCode::RightArrow, {1, 0}}};
  State& s = S();
  const float now = Time::unscaledTime();
  const bool keysToField = TextFieldSelected();
  const auto ignored = [&](KeyCode key) {
    const bool keyboard =
        key == KeyCode::UpArrow || key == KeyCode::DownArrow || key == KeyCode::LeftArrow || key == KeyCode::RightArrow;
    return keyboard && keysToField;
  };
  // A newly pressed arrow replaces the one being held. If several go down in one frame, the
  // earliest in the table wins.
  for (const Arrow& a : kArrows) {
    if (ignored(a.key)) continue;
    if (Input::GetKeyDown(a.key)) {
      s.held = a.key;
      s.repeatAt = now + kRepeatDelay;
      return a.direction;
    }
  }
  for (const Arrow& a : kArrows) {
    if (a.key != s.held) continue;
    // Released, or now typing in a field: leaves the loop so that `held` is cleared below.
    if (!Input::GetKey(a.key) || ignored(a.key)) break;
    // The small tolerance keeps rounding in the clock from delaying a repeat by a frame.
    if (now >= s.repeatAt - 1e-4f) {
      s.repeatAt = now + kRepeatInterval;
      return a.direction;
    }
    // Still held but not due yet; returning here keeps `held` and its timer.
    return {};
  }
  s.held = KeyCode::None;
  return {};
}

// First checks that the shown selection can still be used, then handles at most one of move, tab
// and submit, and finally fills a selection that was lost.
void Navigation() {
  State& s = S();
  if (Input::directionMode() == DirectionMode::Steer) {
    // Only a selection that navigation shows is dropped; one made by a pointer stays, such as a
    // field being typed in.
    if (s.shown) Select(nullptr, false);
    s.wanted = false;
    s.remembered = Ref<GameObject>();
    s.held = KeyCode::None;
    return;
  }

  // A shown selection that stops taking part is dropped; one that something covers is kept in
  // mind for when it shows again.
  if (s.shown) {
    GameObject* go = s.selected.get();
    const std::vector<Candidate> all = Candidates();
    const Candidate* c = go ? Find(all, go) : nullptr;
    if (!c || !Reachable(*c)) {
      // Still a candidate but not reachable means covered, so it is worth returning to. One that
      // is gone, hidden or disabled is not remembered, and an earlier memory is left alone.
      if (c) s.remembered = Ref<GameObject>(go);
      Select(nullptr, false);
      s.wanted = true;
    }
  }

  const Vector2 move = ArrowMove();
  const bool tab = Input::GetKeyDown(KeyCode::Tab);
  const bool submit = Input::GetKeyDown(KeyCode::GamepadA) ||
                      (!TextFieldSelected() && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)));
  if (move.sqrMagnitude() > 0) {
    MoveSelection(move);
  } else if (tab) {
    TabSelection(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
  } else if (submit) {
    if (GameObject* go = s.selected.get()) {
      Execute<ISubmitHandler>(go, [](ISubmitHandler& h) { h.OnSubmit(); });
    } else {
      // The only control that can be reached is clearly the one meant (a full-screen "tap to
      // continue"): it is confirmed at once.
      std::vector<Candidate> list = ReachableCandidates();
      // With several controls in reach, the first submit only selects one, so the player sees what
      // a second submit will confirm.
      const bool only = list.size() == 1;
      if (SelectFirst(list) && only)
        Execute<ISubmitHandler>(s.selected.get(), [](ISubmitHandler& h) { h.OnSubmit(); });
    }
  }

  // Tried again on each call until some control can be reached, for example after a popup has
  // finished fading in.
  if (s.wanted && !s.selected.get()) {
    std::vector<Candidate> list = ReachableCandidates();
    SelectFirst(list);
  }
}

// Starts a stroke: finds what lies under the pointer and settles who gets the press and who may
// get the drag.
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
  // A press where nothing takes selection passes null and so clears the current one.
  Select(FindHandler<ISelectHandler>(hit), false);

  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  // An object that handles only clicks is still recorded as pressed, since `Release` clicks
  // nothing else.
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  d.pointerPress = Ref<GameObject>(press);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Searched from the hit, not from `press`, so a button inside a scroll view takes the press
  // while the view waits for the drag.
  GameObject* drag = FindHandler<IDragHandler>(hit);
  d.pointerDrag = Ref<GameObject>(drag);
  Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(d);
  });
}

void Move(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  // Measured from where the press began, not per frame: with a threshold of 10, an offset of (6,
  // 8) has length 10 and starts the drag.
  if (!d.dragging && (d.position - d.pressPosition).magnitude() >= S().dragThreshold) {
    d.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // The stroke now belongs to the scroll view: the button under it lets go without a click.
    GameObject* press = d.pointerPress.get();
    if (press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      // Cleared so `Release` does not send a second `OnPointerUp`.
      d.pointerPress = Ref<GameObject>();
    }
    // Holds even when the pressed object is the one dragged, so a drag never ends in a click.
    d.eligibleForClick = false;
  }
  // Also runs in the frame the drag begins, right after `OnBeginDrag`, so that frame's movement is
  // not lost.
  if (d.dragging && d.delta.sqrMagnitude() > 0)
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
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
  // Comes first so that the raycasts below use this frame's rects.
  UiSystem::LayoutAll();

  struct Sample {
    int id;
    Vector2 position;
    bool down, up;
  };
  std::vector<Sample> samples;
  // Touches take precedence; the mouse is read only when there are none.
  if (Input::touchCount() > 0) {
    for (const Touch& t : Input::touches())
      samples.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began,
                         t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled});
  } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || s.pointers.contains(-1)) {
    // The mouse is the pointer with id −1. While it is tracked it is sampled even without a button
    // event, and `up` only means the button is not held, so a missed release still ends the
    // stroke.
    const Vector3 m = Input::mousePosition();
    samples.push_back({-1, {m.x, m.y}, Input::GetMouseButtonDown(0), !Input::GetMouseButton(0)});
  }

  s.taken = false;
  // Built anew on each call: only pointers sampled now and not lifted are carried over.
  std::map<int, Pointer> next;
  for (const Sample& sample : samples) {
    auto it = s.pointers.find(sample.id);
    const bool known = it != s.pointers.end();
    if (!known && !sample.down) continue;  // held since before the UI looked
    Pointer p = known ? std::move(it->second) : Pointer{};
    p.data.pointerId = sample.id;
    // Uses the previous position, so it must come before the line that overwrites it.
    p.data.delta = known ? sample.position - p.data.position : Vector2();
    p.data.position = sample.position;
    if (sample.down) Press(p);
    else Move(p);
    // Recorded before the release, so the frame in which the pointer lifts still counts as taken.
    if (p.taken) s.taken = true;
    if (sample.up) Release(p);
    else next.emplace(sample.id, std::move(p));
  }
  s.pointers = std::move(next);

  // The wheel goes to the scroll handler under the mouse.
  if (const Vector2 wheel = Input::mouseScrollDelta(); wheel.sqrMagnitude() > 0) {
    // A fresh record, as the wheel belongs to no press.
    PointerEventData d;
    const Vector3 m = Input::mousePosition();
    d.position = {m.x, m.y};
    d.scrollDelta = wheel;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(EventSystem::RaycastAt(d.position)),
                            [&](IScrollHandler& h) { h.OnScroll(d); });
  }

  // Runs after the pointers, so it works with the selection a press has just made.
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
