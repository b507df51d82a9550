#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace roll {

/// The state machine an `Animator` plays: states, the state it starts in, the trigger
/// parameters and the transitions between states. A data asset, shared by every animator
/// that plays it.
class AnimatorController : public Asset {
public:
  /// The state entered when an animator is enabled; empty: the first state.
  std::string defaultState;
  std::vector<std::string> triggers;
  std::vector<AnimatorState> states;
  /// Looked at in order, the "any" transitions before those of the current state.
  std::vector<AnimatorTransition> transitions;

  /// A transition with its names resolved to indices.
  struct Link {
    int from = -1;  // -1: any state
    int to = 0;
    int trigger = -1;  // -1: none
    bool hasExitTime = false;
    float exitTime = 1;
  };

  /// Checks the controller and resolves its names (after loading, or after code edited it).
  /// False, with a reason, when a name is unknown or repeated, a length is not positive, keys
  /// are out of order, an event time is outside [0, 1] or a transition has neither trigger
  /// nor exit time.
  bool Validate(std::string& reason) override;
  /// True once `Validate` has succeeded.
  bool compiled() const { return compiled_; }

  int FindState(std::string_view name) const;
  int FindTrigger(std::string_view name) const;
  int defaultStateIndex() const { return defaultIndex_; }
  /// The "any" links first, then those leaving `state`, each group in declaration order.
  const std::vector<Link>& LinksFrom(int state) const { return linksFrom_[static_cast<std::size_t>(state)]; }

  static void Reflect(TypeBuilder<AnimatorController>& t);

private:
  bool compiled_ = false;
  int defaultIndex_ = 0;
  std::vector<std::vector<Link>> linksFrom_;
};

}  // namespace roll
