/*
 * Forwards a component's questions about its object to the GameObject, and its enabling and
 * routines to the World. The owner pointer is null until GameObject::AddComponent sets it, so a
 * component's constructor must not use these accessors.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace roll {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) { World::Get().SetComponentEnabled(this, enabled); }

// A component enabled under an inactive parent still answers false.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(this, handle); }
void Component::StopAllRoutines() { World::Get().StopAllRoutines(this); }

}  // namespace roll
