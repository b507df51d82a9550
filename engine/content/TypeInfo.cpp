/*
 * Answers lookups on registered types and enums, and guards operation calls. A type holds only its
 * own members and the `type_info` of its base, so the type queries climb through `TypeRegistry`,
 * starting at the type itself.
 */
#include "engine/content/TypeInfo.h"

#include "engine/content/TypeRegistry.h"

namespace roll {

bool OperationInfo::Invoke(Object* target, const Argument& argument) const {
  // Calling an empty `std::function` would throw; here it gives false.
  if (!target || !call) return false;
  if (arg.kind != ArgKind::None && argument.kind() != arg.kind) return false;
  return call(target, argument);
}

const std::string* EnumInfo::NameOf(std::int64_t value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

// `out` stays untouched when the name is unknown.
bool EnumInfo::ValueOf(std::string_view name, std::int64_t& out) const {
  for (auto& [n, v] : values) {
    if (n == name) {
      out = v;
      return true;
    }
  }
  return false;
}

const TypeInfo* TypeInfo::base() const { return baseType ? TypeRegistry::Find(*baseType) : nullptr; }

// A null `other` gives false, as the loop ends before comparing a null.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& o : t->operations)
      if (o.name == opName) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain runs from derived to base, so it is read backwards: with C on B on A, A's fields
  // come first and C's last.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

}  // namespace roll
