#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace roll {

struct Collision;
class Collider;

/// What an operation takes, or what a scene event passes: nothing or one value.
enum class ArgKind { None, Bool, Int, Float, String, GameObject, Transform, Component, Collider, Collision };

/// The type of an operation's parameter or of a scene event's argument. For `Component`,
/// `component` is the pointee type (a registered component type, or roll::Component).
struct ArgType {
  ArgKind kind = ArgKind::None;
  const std::type_info* component = nullptr;

  /// "none", "bool", "int", "float", "string", "GameObject", "Transform", "Collider",
  /// "Collision", or the component type's registered name.
  std::string ToString() const;
  friend bool operator==(const ArgType& a, const ArgType& b) {
    return a.kind == b.kind && (a.kind != ArgKind::Component || *a.component == *b.component);
  }
};

/// One value handed to an operation. Object values are held weakly (a destroyed object reads
/// as null); a collider or a collision is an opaque pointer valid for the call only.
class Argument {
public:
  Argument() = default;
  static Argument Bool(bool v) { return Argument(ArgKind::Bool, v); }
  static Argument Int(int v) { return Argument(ArgKind::Int, v); }
  static Argument Float(float v) { return Argument(ArgKind::Float, v); }
  static Argument String(std::string v) { return Argument(ArgKind::String, std::move(v)); }
  static Argument OfObject(ArgKind kind, roll::Object* obj) { return Argument(kind, Ref<roll::Object>(obj)); }
  static Argument OfOpaque(ArgKind kind, const void* ptr) { return Argument(kind, ptr); }

  ArgKind kind() const { return kind_; }
  bool empty() const { return kind_ == ArgKind::None; }
  bool AsBool() const { return Get<bool>(); }
  int AsInt() const { return Get<int>(); }
  float AsFloat() const { return Get<float>(); }
  const std::string& AsString() const;
  roll::Object* AsObject() const;
  const void* AsOpaque() const { return Get<const void*>(); }

private:
  using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<roll::Object>, const void*>;
  template <class V>
  Argument(ArgKind kind, V&& v) : kind_(kind), value_(std::forward<V>(v)) {}
  template <class V>
  V Get() const {
    const V* v = std::get_if<V>(&value_);
    return v ? *v : V{};
  }

  ArgKind kind_ = ArgKind::None;
  Value value_;
};

namespace detail {

/// How a C++ parameter type maps to an `ArgType` and to and from an `Argument`.
template <class P>
struct ArgTraits;

template <>
struct ArgTraits<bool> {
  static ArgType Type() { return {ArgKind::Bool}; }
  static Argument Make(bool v) { return Argument::Bool(v); }
  static bool Take(const Argument& a) { return a.AsBool(); }
};
template <>
struct ArgTraits<int> {
  static ArgType Type() { return {ArgKind::Int}; }
  static Argument Make(int v) { return Argument::Int(v); }
  static int Take(const Argument& a) { return a.AsInt(); }
};
template <>
struct ArgTraits<float> {
  static ArgType Type() { return {ArgKind::Float}; }
  static Argument Make(float v) { return Argument::Float(v); }
  static float Take(const Argument& a) { return a.AsFloat(); }
};
template <>
struct ArgTraits<std::string> {
  static ArgType Type() { return {ArgKind::String}; }
  static Argument Make(const std::string& v) { return Argument::String(v); }
  static const std::string& Take(const Argument& a) { return a.AsString(); }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<GameObject*> {
  static ArgType Type() { return {ArgKind::GameObject}; }
  static Argument Make(GameObject* v) { return Argument::OfObject(ArgKind::GameObject, v); }
  static GameObject* Take(const Argument& a) { return dynamic_cast<GameObject*>(a.AsObject()); }
};
template <>
struct ArgTraits<Transform*> {
  static ArgType Type() { return {ArgKind::Transform}; }
  static Argument Make(Transform* v) { return Argument::OfObject(ArgKind::Transform, v); }
  static Transform* Take(const Argument& a) { return dynamic_cast<Transform*>(a.AsObject()); }
};
// Collider and Collision stay incomplete here (they belong to physics), so they travel as
// opaque pointers and are never given as fixed values in content.
template <>
struct ArgTraits<Collider*> {
  static ArgType Type() { return {ArgKind::Collider}; }
  static Argument Make(Collider* v) { return Argument::OfOpaque(ArgKind::Collider, v); }
  static Collider* Take(const Argument& a) { return static_cast<Collider*>(const_cast<void*>(a.AsOpaque())); }
};
template <>
struct ArgTraits<const Collision&> {
  static ArgType Type() { return {ArgKind::Collision}; }
  static Argument Make(const Collision& v) { return Argument::OfOpaque(ArgKind::Collision, &v); }
  static const Collision& Take(const Argument& a) { return *static_cast<const Collision*>(a.AsOpaque()); }
};
/// Pointers to other component types (the type must be complete where this is used).
template <class T>
struct ArgTraits<T*> {
  static_assert(std::is_base_of_v<Component, T>,
                "operation and event arguments are bool, int, float, std::string, GameObject*, Transform*, "
                "Collider*, const Collision& or a pointer to a component type");
  static ArgType Type() { return {ArgKind::Component, &typeid(T)}; }
  static Argument Make(T* v) { return Argument::OfObject(ArgKind::Component, v); }
  static T* Take(const Argument& a) { return dynamic_cast<T*>(a.AsObject()); }
};

}  // namespace detail
}  // namespace roll
