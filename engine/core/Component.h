#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace roll {

struct Collision;
class Collider;

/// Which of the loop's per-frame passes a component type takes part in. A component is only
/// visited by the passes whose hook its type overrides, so a component without `Update`
/// costs nothing per frame.
enum HookBits : std::uint32_t {
  kHookStart = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookUpdate = 1u << 2,
  kHookLateUpdate = 1u << 3,
  kHookCollisionEnter = 1u << 4,
  kHookCollisionStay = 1u << 5,
  kHookCollisionExit = 1u << 6,
  kHookTriggerEnter = 1u << 7,
  kHookTriggerStay = 1u << 8,
  kHookTriggerExit = 1u << 9,
  /// Any contact or trigger hook: the physics layer only delivers to such components.
  kHookContacts = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit | kHookTriggerEnter | kHookTriggerStay |
                  kHookTriggerExit,
};

/// Base of every component. Hooks are public virtual functions; a component overrides the
/// ones it uses, and must declare its overrides public (the loop checks at compile time which
/// hooks a type overrides).
///
/// Hook timing (see the frame order in PlayerLoop.h):
/// - `Awake` once, when the object is first active in the hierarchy, even if the component
///   is disabled; `OnEnable` right after it, and at each enabling later;
/// - `Start` once, at the start-up point of the frame after the component was first enabled;
/// - `FixedUpdate` each physics step, `Update` each frame, `LateUpdate` after all `Update`s;
/// - `OnDisable` at disabling, deactivation and destruction, then `OnDestroy` once.
class Component : public Object {
public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  /// Disabling calls `OnDisable` and stops the frame hooks; the component's routines go on.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  /// Runs the routine's first step now, then resumes it as it asks. Refused (empty handle,
  /// warning) when the object is not active.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Contact hooks, dispatched after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  std::uint32_t hookMask() const { return hooks_; }

  /// The layers whose objects this component's collision hooks (Enter, Stay, Exit) hear of:
  /// a contact reaches them only when the other object (`Collision::gameObject`) is on one of
  /// these layers; all layers unless overridden. Contacts that no component hears of cost the
  /// physics step nothing, so a component that reacts to a few layers only says which. The
  /// step asks again whenever a component is added or removed anywhere, and after
  /// `CollisionHookLayersChanged`.
  virtual LayerMask collisionHookLayers() const { return LayerMask::All(); }
  /// Counts the calls of `CollisionHookLayersChanged`.
  static std::uint64_t collisionHookLayerChanges() { return collisionHookLayerChanges_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

protected:
  /// Tells the physics step that `collisionHookLayers` of some component now answers otherwise.
  static void CollisionHookLayersChanged() { ++collisionHookLayerChanges_; }

private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  std::uint32_t hooks_ = 0;
  static inline std::uint64_t collisionHookLayerChanges_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  int passIndex_[3] = {-1, -1, -1};  // slot in the FixedUpdate, Update and LateUpdate passes
  int routineCount_ = 0;             // routines started and not yet ended
};

/// The frame passes and contact hooks type T takes part in, found from which hooks T overrides.
template <class T>
constexpr std::uint32_t HookMaskOf() {
  static_assert(std::is_base_of_v<Component, T>);
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  using CollisionHook = void (Component::*)(const Collision&);
  using TriggerHook = void (Component::*)(Collider*);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>) m |= kHookCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>) m |= kHookCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) m |= kHookCollisionExit;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) m |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) m |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) m |= kHookTriggerExit;
  return m;
}

}  // namespace roll
