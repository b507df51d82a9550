#include "engine/content/SceneEvent.h"

#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"

namespace roll {
namespace {

// Whether an event argument of type `given` can be handed to a parameter of type `wanted`.
bool Accepts(const ArgType& wanted, const ArgType& given) {
  if (wanted.kind != given.kind) return false;
  if (wanted.kind != ArgKind::Component) return true;
  // The exact type and plain `Component` match without a registry lookup, so they work for
  // unregistered types too; any other base is found only when both types are registered.
  if (*wanted.component == *given.component || *wanted.component == typeid(Component)) return true;
  const TypeInfo* w = TypeRegistry::Find(*wanted.component);
  const TypeInfo* g = TypeRegistry::Find(*given.component);
  return w && g && g->IsA(w);
}

}  // namespace

bool SceneEventBase::AddPersistentListener(Object* target, const OperationInfo& operation, const Argument* fixed,
                                           std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  Listener l;
  l.target = Ref<Object>(target);
  // Kept by address, so the operation must outlive this listener.
  l.operation = &operation;
  const ArgType& wanted = operation.arg;
  // An empty `fixed` counts as none given, and the event's own argument is tried instead.
  if (fixed && !fixed->empty()) {
    if (wanted.kind == ArgKind::None)
      return fail("operation '" + operation.name + "' takes no argument, but one is given");
    if (fixed->kind() != wanted.kind)
      return fail("operation '" + operation.name + "' takes " + wanted.ToString() + ", not the value given");
    l.pass = Pass::FixedArgument;
    l.fixed = *fixed;
  } else if (wanted.kind == ArgKind::None) {
    l.pass = Pass::Nothing;
  } else if (Accepts(wanted, argType_)) {
    l.pass = Pass::EventArgument;
  } else {
    return fail("operation '" + operation.name + "' takes " + wanted.ToString() + " and the event passes " +
                argType_.ToString() + "; give it an \"argument\"");
  }
  persistent_.push_back(std::move(l));
  return true;
}

void SceneEventBase::InvokePersistent(const Argument& eventArgument) const {
  if (persistent_.empty()) return;
  // A snapshot: a listener may add listeners or destroy the event's owner.
  std::vector<Listener> snapshot = persistent_;
  for (const Listener& l : snapshot) {
    // Fetched on each turn, since an earlier listener in this loop may have destroyed it.
    Object* target = l.target.get();
    if (!target) continue;
    switch (l.pass) {
      case Pass::Nothing: l.operation->Invoke(target); break;
      case Pass::EventArgument: l.operation->Invoke(target, eventArgument); break;
      case Pass::FixedArgument: l.operation->Invoke(target, l.fixed); break;
    }
  }
}

}  // namespace roll
