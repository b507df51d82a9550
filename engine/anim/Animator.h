#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

struct OperationInfo;

/// Which clock an animator runs on.
enum class AnimatorUpdateMode {
  Normal,        ///< scaled game time (`Time::deltaTime`)
  UnscaledTime,  ///< real time, untouched by the time scale (a loading screen, a pause menu)
};

/// Plays an `AnimatorController` on its object: one current state whose tracks pose the
/// object and its children, whose events call operations on the object's components, and
/// whose transitions move on when their trigger is set or their exit time is reached.
///
/// Timing: enabling starts the default state at time 0. Animators advance once per frame,
/// after `Update` and before `LateUpdate`, by the frame's time × `speed`; a frame longer than
/// the rest of a state goes through every transition and event it passes, in order.
class Animator : public Component {
public:
  Ref<AnimatorController> controller;
  /// Multiplies the time the states advance by; 0 or less holds the animator where it is.
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  /// Sets a trigger parameter; it stays set until a transition that needs it is taken.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(std::string_view name) const;

  /// The current state's name; empty until the animator has entered a state of its controller.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view name) const;
  /// Time in the current state over its length: the integer part counts the loops completed;
  /// on a state that holds at its end it keeps growing past 1.
  float GetNormalizedTime() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Animator>& t);

private:
  struct AlphaBinding {
    Ref<Component> target;
    const OperationInfo* setAlpha = nullptr;
  };

  static void RunPass();
  bool Bind();
  void BindTargets();
  void Enter(int state);
  void Advance(double seconds);
  /// Fires the events of the current state passed between the two normalised times (the lower
  /// end included when the state has just been entered). False when an event disabled,
  /// restarted or destroyed this animator.
  bool FireEvents(double from, double to);
  void CallEvent(const AnimationEvent& e);
  void ApplyPose();
  bool StillRunning(const Ref<Animator>& self, std::uint64_t run) const;
  const AnimatorState* CurrentState() const;
  Transform* FindTarget(const std::string& path) const;

  const AnimatorController* bound_ = nullptr;
  const AnimatorController* rejected_ = nullptr;  // failed to compile; reported once
  std::vector<char> triggers_;
  std::vector<std::vector<Ref<Transform>>> trackTargets_;  // [state][track]
  std::vector<std::vector<AlphaBinding>> alphaTargets_;    // [state][alpha track]
  int state_ = -1;
  double time_ = 0;  // seconds in the current state
  bool entered_ = false;
  std::uint64_t run_ = 0;  // counts enablings and state restarts
};

}  // namespace roll
