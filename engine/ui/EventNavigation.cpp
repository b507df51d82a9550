// The event system's navigation without a pointer: arrow keys, the pad and Tab move the
// selection between the controls that can be reached, in reading order; submit presses it.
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

namespace roll::events {
namespace {

constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.12f;

/// A selectable that navigation may take, where it is on the screen.
struct Candidate {
  Selectable* selectable = nullptr;
  Rect rect;                     // screen pixels
  Rect visible;                  // the part inside the masks above it (may be empty)
  ScrollRect* scroll = nullptr;  // the nearest scroll view above it
};

Rect ScreenRect(const RectTransform& rt) { return EnclosingRect(rt.GetWorldCorners()); }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return x1 > x0 && y1 > y0 ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect();
}

bool NonEmpty(const Rect& r) { return r.width >= 1.0f && r.height >= 1.0f; }

void Collect(Transform* t, float alpha, const Rect* clip, ScrollRect* scroll, std::vector<Candidate>& out) {
  GameObject* go = t->gameObject();
  for (const auto& component : go->components())
    if (auto* g = dynamic_cast<CanvasGroup*>(component.get()); g && g->enabled())
      alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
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
  if (NonEmpty(c.visible)) return Within(EventSystem::RaycastAt(c.visible.center()), c.selectable->gameObject());
  if (!c.scroll) return false;
  RectTransform* view = c.scroll->viewport();
  if (!view) return false;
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
    while (j < list.size() && list[i].rect.center().y - list[j].rect.center().y <=
                                  0.5f * std::min(list[i].rect.height, list[j].rect.height))
      ++j;
    std::stable_sort(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(j),
                     [](const Candidate& a, const Candidate& b) { return a.rect.xMin() < b.rect.xMin(); });
    i = j;
  }
}

void SelectCandidate(const Candidate& c) {
  Select(c.selectable->gameObject(), true);
  S().wanted = false;
  if (c.scroll)
    if (RectTransform* rt = c.selectable->GetComponent<RectTransform>()) c.scroll->ScrollIntoView(*rt);
}

const Candidate* Find(const std::vector<Candidate>& list, const GameObject* go) {
  for (const Candidate& c : list)
    if (c.selectable->gameObject() == go) return &c;
  return nullptr;
}

/// With nothing selected: the selection left for a popup when it can be reached again, else the
/// first in reading order.
bool SelectFirst(std::vector<Candidate>& list) {
  if (list.empty()) return false;
  if (const Candidate* back = Find(list, S().remembered.get())) {
    SelectCandidate(*back);
    S().remembered = Ref<GameObject>();
    return true;
  }
  ReadingOrder(list);
  SelectCandidate(list.front());
  return true;
}

}  // namespace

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
  const bool acrossX = std::fabs(d.x) >= std::fabs(d.y);
  const Candidate* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : list) {
    if (&c == from) continue;
    const Vector2 v = c.rect.center() - origin;
    const float along = Vector2::Dot(v, d);
    if (along <= 0) continue;
    const bool inBeam = acrossX ? c.rect.yMin() < from->rect.yMax() && c.rect.yMax() > from->rect.yMin()
                                : c.rect.xMin() < from->rect.xMax() && c.rect.xMax() > from->rect.xMin();
    const float score = along / std::max(v.sqrMagnitude(), 1e-4f) + (inBeam ? 1.0f : 0.0f);
    if (score > bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  if (best) SelectCandidate(*best);
}

namespace {

void TabSelection(bool back) {
  std::vector<Candidate> list = ReachableCandidates();
  const Candidate* from = Find(list, S().selected.get());
  if (!from) {
    SelectFirst(list);
    return;
  }
  const GameObject* current = from->selectable->gameObject();
  ReadingOrder(list);
  const auto at =
      std::find_if(list.begin(), list.end(), [&](const Candidate& c) { return c.selectable->gameObject() == current; });
  const long n = static_cast<long>(list.size());
  const long i = ((at - list.begin()) + (back ? n - 1 : 1)) % n;
  SelectCandidate(list[static_cast<std::size_t>(i)]);
}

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
  static constexpr Arrow kArrows[] = {{KeyCode::GamepadDpadUp, {0, 1}},    {KeyCode::GamepadDpadDown, {0, -1}},
                                      {KeyCode::GamepadDpadLeft, {-1, 0}}, {KeyCode::GamepadDpadRight, {1, 0}},
                                      {KeyCode::UpArrow, {0, 1}},          {KeyCode::DownArrow, {0, -1}},
                                      {KeyCode::LeftArrow, {-1, 0}},       {KeyCode::RightArrow, {1, 0}}};
  State& s = S();
  const float now = Time::unscaledTime();
  const bool keysToField = TextFieldSelected();
  const auto ignored = [&](KeyCode key) {
    const bool keyboard =
        key == KeyCode::UpArrow || key == KeyCode::DownArrow || key == KeyCode::LeftArrow || key == KeyCode::RightArrow;
    return keyboard && keysToField;
  };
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
    if (!Input::GetKey(a.key) || ignored(a.key)) break;
    if (now >= s.repeatAt - 1e-4f) {
      s.repeatAt = now + kRepeatInterval;
      return a.direction;
    }
    return {};
  }
  s.held = KeyCode::None;
  return {};
}

}  // namespace

void Navigation() {
  State& s = S();
  if (Input::directionMode() == DirectionMode::Steer) {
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
      if (c) s.remembered = Ref<GameObject>(go);
      Select(nullptr, false);
      s.wanted = true;
    }
  }

  const Vector2 move = ArrowMove();
  const bool tab = Input::GetKeyDown(KeyCode::Tab);
  const bool submit =
      Input::GetKeyDown(KeyCode::GamepadA) ||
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
      const bool only = list.size() == 1;
      if (SelectFirst(list) && only) Execute<ISubmitHandler>(s.selected.get(), [](ISubmitHandler& h) { h.OnSubmit(); });
    }
  }

  if (s.wanted && !s.selected.get()) {
    std::vector<Candidate> list = ReachableCandidates();
    SelectFirst(list);
  }
}

}  // namespace roll::events
