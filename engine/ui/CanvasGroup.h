#pragma once

#include "engine/core/Component.h"

namespace roll {

template <class>
class TypeBuilder;

/// Settings for a whole subtree: its alpha multiplies into every graphic below; `interactable`
/// false disables every control below; `blocksRaycasts` false lets pointer hits pass through
/// the graphics below to whatever lies behind. `ignoreParentGroups` stops the groups above
/// from counting for this subtree.
class CanvasGroup final : public Component {
public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Content fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
  static void Reflect(TypeBuilder<CanvasGroup>& t);

private:
  float alpha_ = 1.0f;
};

}  // namespace roll
