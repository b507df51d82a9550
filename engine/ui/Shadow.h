#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace roll {

template <class>
class TypeBuilder;

/// Draws the graphic on its object once more under itself, moved by `effectDistance` (canvas
/// units) in `effectColor` (the graphic's own alpha and the canvas groups' still apply): a drop
/// shadow for labels and icons.
class Shadow : public Component {
public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{2, -2};

  /// Content fields: "effectColor", "effectDistance".
  static void Reflect(TypeBuilder<Shadow>& t);
};

/// The same in four directions (±x, ±y): an outline round text that keeps it readable on any
/// background.
class Outline final : public Shadow {};

}  // namespace roll
