#include "engine/ui/LayoutGroup.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

// Relies on the anchors being numbered row by row, three to a row: value 5 is column 2, row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

/// Offset of a block of `used` within `available` for alignment cell 0 (start), 1, 2 (end).
float Align(int cell, float available, float used) {
  // Negative when the content is too large. With 100 available and 140 used, centring gives -20,
  // an equal overhang at both ends, and end alignment gives -40.
  const float spare = available - used;
  return cell == 0 ? 0.0f : cell == 1 ? spare * 0.5f : spare;
}

}  // namespace

// clang-format off
void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
  t.Field("left", &RectOffset::left).Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("right", &RectOffset::right).Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("top", &RectOffset::top).Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("bottom", &RectOffset::bottom).Range(-kMaxCanvasLength, kMaxCanvasLength);
}
// clang-format on

// clang-format off
void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("preferredWidth", &LayoutElement::preferredWidth).Range(-1, kMaxCanvasLength)
      .Field("preferredHeight", &LayoutElement::preferredHeight).Range(-1, kMaxCanvasLength);
}
// clang-format on

std::vector<RectTransform*> LayoutGroup::Children(RectTransform& self) {
  std::vector<RectTransform*> out;
  Transform* t = self.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* go = t->GetChild(i)->gameObject();
    if (!go->activeSelf()) continue;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    // A disabled LayoutElement has no say, so its child is laid out as usual.
    if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& child, float left, float top, Vector2 size) {
  // Both anchors sit on the parent's top left corner, which makes the size delta the child's
  // actual size.
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  child.SetSizeDelta(size);
  const Vector2 pivot = child.pivot();
  // The position is that of the pivot, with y up. For left 10, top 20, a size of 100 by 40 and a
  // centred pivot it is (60, -40).
  child.SetAnchoredPosition({left + pivot.x * size.x, -(top + (1.0f - pivot.y) * size.y)});
}

// The width is what the parent offers, and it decides how text wraps and how many columns a
// flexible grid gets.
Vector2 LayoutGroup::PreferredSizeOf(RectTransform& child, float width) {
  GameObject* go = child.gameObject();
  Vector2 size = child.size();
  // An enabled group takes precedence over a text on the same object; with neither, the current
  // size stands.
  if (auto* group = go->GetComponent<LayoutGroup>(); group && group->enabled()) {
    size = group->PreferredSize(child, width);
  } else if (auto* text = go->GetComponent<Text>(); text && text->enabled()) {
    size = {text->PreferredWidth(), text->PreferredHeight(width)};
  }
  if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled()) {
    // Applied last, so it overrides what was measured, each axis on its own. Negative means unset,
    // while zero is a real size.
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
  t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, Vector2 inner) const {
  const bool controlW = childControlWidth, controlH = childControlHeight;
  Vector2 size = child.size();
  if (controlW || controlH) {
    // A child whose width isn't controlled is measured at the width it has, so its height fits
    // what will be shown.
    const Vector2 preferred = PreferredSizeOf(child, controlW ? inner.x : size.x);
    if (controlW) size.x = preferred.x;
    if (controlH) size.y = preferred.y;
  }
  // Expanding across the flow fills the inner size; along the flow it is shared below.
  if (vertical_ ? (controlW && childForceExpandWidth) : (controlH && childForceExpandHeight)) {
    if (vertical_)
      size.x = inner.x;
    else
      size.y = inner.y;
  }
  return size;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  const auto children = Children(self);
  const Rect r = self.rect();
  const Vector2 inner(r.width - padding.horizontal(), r.height - padding.vertical());
  std::vector<Vector2> sizes;
  float along = 0;
  for (RectTransform* c : children) {
    sizes.push_back(ChildSize(*c, inner));
    along += vertical_ ? sizes.back().y : sizes.back().x;
  }
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  // Force-expanding along the flow shares the spare length among the controlled children.
  const bool expandAlong =
      vertical_ ? (childControlHeight && childForceExpandHeight) : (childControlWidth && childForceExpandWidth);
  const float room = vertical_ ? inner.y : inner.x;
  if (expandAlong && !children.empty() && along < room) {
    const float extra = (room - along) / static_cast<float>(children.size());
    for (Vector2& s : sizes) (vertical_ ? s.y : s.x) += extra;
    along = room;
  }
  float pos = vertical_ ? Align(Row(childAlignment), inner.y, along) : Align(Column(childAlignment), inner.x, along);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = sizes[i];
    if (vertical_) {
      const float left = static_cast<float>(padding.left) + Align(Column(childAlignment), inner.x, s.x);
      Place(*children[i], left, static_cast<float>(padding.top) + pos, s);
      pos += s.y + spacing;
    } else {
      const float top = static_cast<float>(padding.top) + Align(Row(childAlignment), inner.y, s.y);
      Place(*children[i], static_cast<float>(padding.left) + pos, top, s);
      pos += s.x + spacing;
    }
  }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform& self, float width) {
  const auto children = Children(self);
  const Vector2 inner(width - padding.horizontal(), 0);
  float along = 0, across = 0;
  for (RectTransform* c : children) {
    const Vector2 s = ChildSize(*c, inner);
    along += vertical_ ? s.y : s.x;
    across = std::max(across, vertical_ ? s.x : s.y);
  }
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  const float padX = padding.horizontal();
  const float padY = padding.vertical();
  return vertical_ ? Vector2(across + padX, along + padY) : Vector2(along + padX, across + padY);
}

// clang-format off
void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing).Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}
// clang-format on

int GridLayoutGroup::Columns(int count, float width) const {
  if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedRowCount) {
    const int rows = std::max(1, constraintCount);
    return std::max(1, (count + rows - 1) / rows);
  }
  const float inner = width - padding.horizontal();
  const float step = cellSize.x + spacing.x;
  if (!(step > 0)) return 1;
  // In float until it is known to fit: a wide rect and a tiny cell give more columns than an int holds.
  const float fit = std::floor((inner + spacing.x) / step + 1e-4f);
  if (!(fit >= 1)) return 1;
  return fit >= static_cast<float>(count) ? std::max(1, count) : static_cast<int>(fit);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  const auto children = Children(self);
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Rect r = self.rect();
  const int cols = std::min(Columns(n, r.width), n);
  const int rows = (n + cols - 1) / cols;
  const float usedW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  const float innerW = r.width - padding.horizontal();
  const float innerH = r.height - padding.vertical();
  const float x0 = static_cast<float>(padding.left) + Align(Column(childAlignment), innerW, usedW);
  const float y0 = static_cast<float>(padding.top) + Align(Row(childAlignment), innerH, usedH);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    Place(*children[static_cast<std::size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
          y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self, float width) {
  const int n = static_cast<int>(Children(self).size());
  const float padX = padding.horizontal();
  const float padY = padding.vertical();
  if (n == 0) return {padX, padY};
  const int cols = std::min(Columns(n, width), n);
  const int rows = (n + cols - 1) / cols;
  return {padX + static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
          padY + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
}

// clang-format off
void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
  t.Field("cellSize", &GridLayoutGroup::cellSize).Positive().Max(kMaxCanvasLength)
      .Field("spacing", &GridLayoutGroup::spacing).Range(-kMaxCanvasLength, kMaxCanvasLength)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount).Range(1, 10000);
}
// clang-format on

ROLL_STRUCT(RectOffset)
ROLL_COMPONENT(LayoutElement, roll::Component)
ROLL_COMPONENT(LayoutGroup, roll::Component)
ROLL_COMPONENT(HorizontalOrVerticalLayoutGroup, roll::LayoutGroup)
ROLL_COMPONENT(VerticalLayoutGroup, roll::HorizontalOrVerticalLayoutGroup)
ROLL_COMPONENT(HorizontalLayoutGroup, roll::HorizontalOrVerticalLayoutGroup)
ROLL_ENUM(GridConstraint, {{"Flexible", GridConstraint::Flexible},
                           {"FixedColumnCount", GridConstraint::FixedColumnCount},
                           {"FixedRowCount", GridConstraint::FixedRowCount}})
ROLL_COMPONENT(GridLayoutGroup, roll::LayoutGroup)

}  // namespace roll
