#include "engine/content/TypeRegistry.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace roll {
namespace {

// Entries are heap-allocated and never removed, so the map pointers stay valid when the vectors
// grow.
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
  std::vector<std::unique_ptr<EnumInfo>> enums;
  std::map<std::string, const EnumInfo*, std::less<>> enumsByName;
  std::unordered_map<std::type_index, const EnumInfo*> enumsByType;
  std::vector<std::string> problems;

  // Calls Add directly: going through TypeRegistry::Register would re-enter Get() while its static
  // is still being built.
  Registry() {
    // GameObject is not a registered type of its own, but scene events may call its
    // operations on an object given by path.
    auto go = std::make_unique<TypeInfo>();
    go->name = "GameObject";
    go->category = TypeCategory::Object;
    go->type = &typeid(GameObject);
    TypeBuilder<GameObject>(*go).Operation("SetActive", &GameObject::SetActive);
    Add(std::move(go));
  }

  // A clash on either the name or the C++ type refuses the whole entry; the first registration
  // stays and the new one is destroyed on return.
  void Add(std::unique_ptr<TypeInfo> info) {
    if (byName.count(info->name) || byType.count(std::type_index(*info->type))) {
      problems.push_back("type '" + info->name + "' is registered twice");
      return;
    }
    // Both maps are filled before the move, which leaves `info` null.
    byName.emplace(info->name, info.get());
    byType.emplace(std::type_index(*info->type), info.get());
    types.push_back(std::move(info));
  }
};

Registry& Get() {
  static Registry r;
  return r;
}

}  // namespace

namespace detail {

// Keeps what follows the last "::": in "roll::ui::Button" it is found at 8, so the name starts at
// 10, "Button". Equal last parts from different namespaces therefore give the same name.
std::string RegisteredName(const char* spelled) {
  std::string s(spelled);
  auto colon = s.rfind("::");
  return colon == std::string::npos ? s : s.substr(colon + 2);
}

}  // namespace detail

void TypeRegistry::Register(std::unique_ptr<TypeInfo> info) { Get().Add(std::move(info)); }

void TypeRegistry::RegisterEnum(std::unique_ptr<EnumInfo> info) {
  Registry& r = Get();
  if (r.enumsByName.count(info->name) || r.enumsByType.count(std::type_index(*info->type))) {
    r.problems.push_back("enum '" + info->name + "' is registered twice");
    return;
  }
  r.enumsByName.emplace(info->name, info.get());
  r.enumsByType.emplace(std::type_index(*info->type), info.get());
  r.enums.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& m = Get().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
  auto& m = Get().byType;
  auto it = m.find(std::type_index(type));
  return it == m.end() ? nullptr : it->second;
}

// The null test comes first because typeid on a dereferenced null pointer throws std::bad_typeid.
const TypeInfo* TypeRegistry::TypeOf(const Object* obj) { return obj ? Find(typeid(*obj)) : nullptr; }

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
  auto& m = Get().enumsByName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) {
  auto& m = Get().enumsByType;
  auto it = m.find(std::type_index(type));
  return it == m.end() ? nullptr : it->second;
}

const OperationInfo* TypeRegistry::FindOperation(const TypeInfo* type, std::string_view operation) {
  return type ? type->FindOperation(operation) : nullptr;
}

const OperationInfo* TypeRegistry::FindOperation(std::string_view type, std::string_view operation) {
  return FindOperation(Find(type), operation);
}

bool TypeRegistry::Invoke(Object* target, std::string_view operation, const Argument& argument) {
  const OperationInfo* op = FindOperation(TypeOf(target), operation);
  return op && op->Invoke(target, argument);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : Get().types) out.push_back(t.get());
  return out;
}

std::vector<std::string> TypeRegistry::Problems() {
  std::vector<std::string> out = Get().problems;
  for (auto& t : Get().types)
    if (t->baseType && !Find(*t->baseType)) out.push_back("the base of type '" + t->name + "' is not registered");
  return out;
}

}  // namespace roll
