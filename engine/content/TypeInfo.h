#pragma once

#include "engine/content/Argument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace roll {

class Object;
class SceneEventBase;

/// The kinds of serialised field the loader understands.
enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  LayerMask,
  Array,
  Ref,
  Struct,
  Event
};

/// What a `Ref<T>` field points at: an object or a component in the same file (by path), or a
/// template or an asset (by content path).
enum class RefKind { GameObject, Transform, Component, Template, Asset };

/// The serialised type of a field, with the type-erased operations the loader needs. One per
/// C++ field type (see `FieldTypeOf<F>()`).
struct FieldType {
  FieldKind kind = FieldKind::Bool;
  /// Enum: the enum; Struct: the struct; Ref to a component or an asset: the pointee.
  const std::type_info* type = nullptr;
  RefKind ref = RefKind::GameObject;
  const FieldType* element = nullptr;  // Array

  std::size_t (*arraySize)(const void* field) = nullptr;
  void (*arrayResize)(void* field, std::size_t n) = nullptr;
  void* (*arrayAt)(void* field, std::size_t i) = nullptr;
  /// Stores `obj` in a Ref field; false (field untouched) when `obj` is not of the field's type.
  bool (*refSet)(void* field, Object* obj) = nullptr;
  Object* (*refGet)(const void* field) = nullptr;
  void (*enumSet)(void* field, std::int64_t value) = nullptr;
  std::int64_t (*enumGet)(const void* field) = nullptr;
  SceneEventBase* (*event)(void* field) = nullptr;
  ArgType eventArg;  // Event
  /// Numbers, vectors and colours: how many numbers the value holds (1 for a number, 3 for
  /// a Vector3) and the i-th of them, for range checks.
  int numberCount = 0;
  double (*numberAt)(const void* field, int i) = nullptr;
};

/// What a field's value must be once its object is loaded, declared in `Reflect` beside the
/// field (see TypeBuilder). The loader checks every rule after a scene, template copy or asset
/// is built and references are resolved, so code reading the field trusts it.
struct FieldRules {
  /// A reference must point at something (in a list of references, every entry); a string
  /// must not be empty.
  bool required = false;
  /// Numbers: the value; vectors and colours: each component; lists of numbers: each entry.
  bool hasMin = false;
  bool minExclusive = false;  // the value must lie strictly above `min`
  bool hasMax = false;
  double min = 0;
  double max = 0;
  /// Lists: how many entries.
  std::size_t minCount = 0;
  std::size_t maxCount = static_cast<std::size_t>(-1);
  /// Strings: a content path of an existing file inside the content folder (an empty string
  /// is allowed unless the field is also required).
  bool contentPath = false;

  bool any() const {
    return required || hasMin || hasMax || minCount > 0 || maxCount != static_cast<std::size_t>(-1) || contentPath;
  }
};

/// One serialised field of a registered type. `access` maps an instance to the field: for
/// components and assets the instance is given as an `Object*` (cast to void*), for structs as
/// a pointer to the struct.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void* self)> access;
  FieldRules rules;
};

/// An operation callable by name with no argument or one.
struct OperationInfo {
  std::string name;
  ArgType arg;
  /// False (nothing called) when the target is not of the operation's type.
  std::function<bool(Object* target, const Argument& argument)> call;

  /// Calls the operation. False (nothing called) when `target` is null or not of the
  /// operation's type, or when the operation takes an argument of another kind than given.
  /// An operation without parameter ignores the argument.
  bool Invoke(Object* target, const Argument& argument = {}) const;
};

/// A registered enum: its values by name.
struct EnumInfo {
  std::string name;
  const std::type_info* type = nullptr;
  std::vector<std::pair<std::string, std::int64_t>> values;

  const std::string* NameOf(std::int64_t value) const;
  bool ValueOf(std::string_view name, std::int64_t& out) const;
};

enum class TypeCategory { Component, Asset, Struct, Object };

/// Which fields the content gave the object being loaded (a field not given keeps its value).
/// See TypeBuilder::OnLoad.
struct GivenFields {
  std::function<bool(std::string_view field)> has;
  /// The fields are an override on a placed template's copy, which was loaded, and filled in,
  /// with the template's own fields before.
  bool override = false;

  bool operator()(std::string_view field) const { return has(field); }
};

/// A registered type: name, base, serialised fields, operations and factory.
struct TypeInfo {
  std::string name;
  TypeCategory category = TypeCategory::Struct;
  const std::type_info* type = nullptr;
  /// The registered base type, or null when the base is roll::Component or roll::Asset.
  const std::type_info* baseType = nullptr;
  std::vector<FieldInfo> fields;  // this type's own fields, in declaration order
  std::vector<OperationInfo> operations;
  /// Rules on the whole object, run after its fields' rules (see TypeBuilder::Check). `self`
  /// is given as to FieldInfo::access.
  std::vector<std::function<bool(const void* self, std::string& reason)>> checks;
  /// Run when the object is loaded, before its fields' rules, to fill fields from what other
  /// fields name (see TypeBuilder::OnLoad); base types' first.
  std::vector<std::function<bool(void* self, const GivenFields& given, std::string& reason)>> onLoad;
  /// Makes a new instance (components and assets that are not abstract); null otherwise.
  std::function<std::unique_ptr<Object>()> create;
  std::uint32_t hooks = 0;  // components: `HookMaskOf<T>()`

  /// The registered base (null at the root, or when the base was never registered).
  const TypeInfo* base() const;
  /// True when this is `other` or derives from it.
  bool IsA(const TypeInfo* other) const;
  /// A field of this type or of a base.
  const FieldInfo* FindField(std::string_view name) const;
  /// An operation of this type or of a base (the most derived one wins).
  const OperationInfo* FindOperation(std::string_view name) const;
  /// Every serialised field, the base's first.
  std::vector<const FieldInfo*> AllFields() const;
};

}  // namespace roll
