/*
 * Names argument types as text and reads string and object values out of an argument, giving an
 * empty string or null when it holds another type.
 */
#include "engine/content/Argument.h"

#include "engine/content/TypeRegistry.h"

namespace roll {

std::string ArgType::ToString() const {
  switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::GameObject: return "GameObject";
    case ArgKind::Transform: return "Transform";
    case ArgKind::Collider: return "Collider";
    case ArgKind::Collision: return "Collision";
    case ArgKind::Component: {
      // The common base is answered before the registry is asked; a null type pointer or a type
      // the registry does not know ends in the fallback text.
      if (component && *component == typeid(Component)) return "Component";
      const TypeInfo* t = component ? TypeRegistry::Find(*component) : nullptr;
      return t ? t->name : std::string("an unregistered component type");
    }
  }
  return "?";
}

const std::string& Argument::AsString() const {
  // Static because the result is a reference, which must outlive the call.
  static const std::string kEmpty;
  const std::string* s = std::get_if<std::string>(&value_);
  return s ? *s : kEmpty;
}

roll::Object* Argument::AsObject() const {
  const Ref<roll::Object>* r = std::get_if<Ref<roll::Object>>(&value_);
  return r ? r->get() : nullptr;
}

}  // namespace roll
