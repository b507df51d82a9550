#pragma once

#include "engine/content/Asset.h"
#include "engine/content/SceneEvent.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <type_traits>
#include <vector>

namespace roll {
namespace detail {

// Depends on a template parameter, so a static_assert on it fires only when its branch is
// instantiated; a plain `false` could be rejected even when unused.
template <class>
inline constexpr bool kAlwaysFalse = false;

template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class F>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class F>
struct IsSceneEvent : std::false_type {};
template <class... Args>
struct IsSceneEvent<SceneEvent<Args...>> : std::true_type {};

// Declared ahead because `FieldTypeOf` and `MakeFieldType` call each other for vector elements.
template <class F>
FieldType MakeFieldType();

}  // namespace detail

/// The serialised type of C++ field type F. F is one of bool, int, float, double, std::string,
/// a registered enum, Vector2, Vector3, Quaternion, Color, LayerMask, a registered struct,
/// Ref<GameObject>, Ref<Transform>, Ref<component type>, Ref<ObjectTemplate>, Ref<asset type>,
/// SceneEvent<...>, or a std::vector of any of these. The pointee of a Ref must be a complete
/// type where the field is registered.
template <class F>
const FieldType* FieldTypeOf() {
  // Built on the first call and kept until the program ends, so the returned pointer can be
  // stored. For a vector of vectors of int, the int description is finished first, then the inner
  // vector, then the outer one.
  static const FieldType type = detail::MakeFieldType<F>();
  return &type;
}

namespace detail {

template <class F>
FieldType MakeFieldType() {
  FieldType t;
  if constexpr (std::is_same_v<F, bool>) {
    t.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<F, int>) {
    t.kind = FieldKind::Int;
    t.numberCount = 1;
    t.numberAt = [](const void* f, int) { return static_cast<double>(*static_cast<const int*>(f)); };
  } else if constexpr (std::is_same_v<F, float>) {
    t.kind = FieldKind::Float;
    t.numberCount = 1;
    t.numberAt = [](const void* f, int) { return static_cast<double>(*static_cast<const float*>(f)); };
  } else if constexpr (std::is_same_v<F, double>) {
    t.kind = FieldKind::Double;
    t.numberCount = 1;
    t.numberAt = [](const void* f, int) { return *static_cast<const double*>(f); };
  } else if constexpr (std::is_same_v<F, std::string>) {
    t.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<F, Vector2>) {
    t.kind = FieldKind::Vector2;
    t.numberCount = 2;
    t.numberAt = [](const void* f, int i) {
      const auto& v = *static_cast<const Vector2*>(f);
      return static_cast<double>(i == 0 ? v.x : v.y);
    };
  } else if constexpr (std::is_same_v<F, Vector3>) {
    t.kind = FieldKind::Vector3;
    t.numberCount = 3;
    t.numberAt = [](const void* f, int i) {
      const auto& v = *static_cast<const Vector3*>(f);
      return static_cast<double>(i == 0 ? v.x : i == 1 ? v.y : v.z);
    };
  } else if constexpr (std::is_same_v<F, Quaternion>) {
    t.kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<F, Color>) {
    t.kind = FieldKind::Color;
    t.numberCount = 4;
    t.numberAt = [](const void* f, int i) {
      const auto& c = *static_cast<const Color*>(f);
      return static_cast<double>(i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a);
    };
  } else if constexpr (std::is_same_v<F, LayerMask>) {
    t.kind = FieldKind::LayerMask;
  } else if constexpr (std::is_enum_v<F>) {
    t.kind = FieldKind::Enum;
    t.type = &typeid(F);
    t.enumSet = [](void* f, std::int64_t v) { *static_cast<F*>(f) = static_cast<F>(v); };
    t.enumGet = [](const void* f) { return static_cast<std::int64_t>(*static_cast<const F*>(f)); };
  } else if constexpr (IsVector<F>::value) {
    using E = typename IsVector<F>::Element;
    t.kind = FieldKind::Array;
    t.element = FieldTypeOf<E>();
    t.arraySize = [](const void* f) { return static_cast<const F*>(f)->size(); };
    t.arrayResize = [](void* f, std::size_t n) { static_cast<F*>(f)->resize(n); };
    t.arrayAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<F*>(f))[i]; };
  } else if constexpr (IsRef<F>::value) {
    using T = typename IsRef<F>::Target;
    t.kind = FieldKind::Ref;
    if constexpr (std::is_same_v<T, GameObject>) {
      t.ref = RefKind::GameObject;
    } else if constexpr (std::is_same_v<T, Transform>) {
      t.ref = RefKind::Transform;
    } else if constexpr (std::is_same_v<T, ObjectTemplate>) {
      t.ref = RefKind::Template;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      t.ref = RefKind::Asset;
      t.type = &typeid(T);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      t.ref = RefKind::Component;
      t.type = &typeid(T);
    } else {
      static_assert(kAlwaysFalse<F>,
                    "Ref fields point at GameObject, Transform, ObjectTemplate, a component or an asset");
    }
    t.refSet = [](void* f, Object* obj) {
      T* typed = dynamic_cast<T*>(obj);
      if (obj && !typed) return false;
      *static_cast<F*>(f) = Ref<T>(typed);
      return true;
    };
    t.refGet = [](const void* f) -> Object* { return static_cast<const F*>(f)->get(); };
  } else if constexpr (IsSceneEvent<F>::value) {
    t.kind = FieldKind::Event;
    t.eventArg = F().argumentType();
    t.event = [](void* f) -> SceneEventBase* { return static_cast<F*>(f); };
  } else if constexpr (std::is_class_v<F> && !std::is_base_of_v<Object, F>) {
    static_assert(std::is_default_constructible_v<F>, "struct fields must be default-constructible");
    t.kind = FieldKind::Struct;
    t.type = &typeid(F);
  } else {
    static_assert(kAlwaysFalse<F>, "this field type cannot be serialised");
  }
  return t;
}

}  // namespace detail
}  // namespace roll
