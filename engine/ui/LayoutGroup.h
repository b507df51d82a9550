#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace roll {

template <class>
class TypeBuilder;
class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  /// left + right and top + bottom, summed in float so no padding overflows the sum.
  float horizontal() const { return static_cast<float>(left) + static_cast<float>(right); }
  float vertical() const { return static_cast<float>(top) + static_cast<float>(bottom); }
  /// Content fields: "left", "right", "top", "bottom".
  static void Reflect(TypeBuilder<RectOffset>& t);
};

/// Overrides of a child's size in a layout group; `ignoreLayout` leaves the child where it is.
/// Sizes below 0 are not set.
class LayoutElement final : public Component {
public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;
  /// Content fields: "ignoreLayout", "preferredWidth", "preferredHeight".
  static void Reflect(TypeBuilder<LayoutElement>& t);
};

/// Places the active children of its object (cards of a list, a grid of skins): sets their
/// anchors to the top-left corner and their positions and, where it controls them, their sizes.
/// The layout pass calls `Arrange` after the object's own rect is known and before the
/// children are laid out.
class LayoutGroup : public Component {
public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void Arrange(RectTransform& self) = 0;
  /// The size the children need, for `ContentSizeFitter`; `width` is the object's width now
  /// (a grid needs it to count its columns).
  virtual Vector2 PreferredSize(RectTransform& self, float width) = 0;

  /// A child's preferred size: its layout element, its own group, its text, else its size.
  static Vector2 PreferredSizeOf(RectTransform& child, float width);

  /// Content fields: "padding", "childAlignment".
  static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
  /// The children the group places.
  static std::vector<RectTransform*> Children(RectTransform& self);
  /// Puts a child's rect with its top-left corner at (left, top) below the parent's top-left
  /// corner, with the given size.
  static void Place(RectTransform& child, float left, float top, Vector2 size);
};

/// Children in a column (vertical) or a row, in sibling order, `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self, float width) override;
  static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
  Vector2 ChildSize(RectTransform& child, Vector2 inner) const;
  bool vertical_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Children in cells of `cellSize`, row by row from the top-left; as many columns as fit the
/// width (Flexible) or a fixed count of columns or rows.
class GridLayoutGroup final : public LayoutGroup {
public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self, float width) override;
  /// Content fields: "cellSize", "spacing", "constraint", "constraintCount".
  static void Reflect(TypeBuilder<GridLayoutGroup>& t);

private:
  int Columns(int count, float width) const;
};

}  // namespace roll
