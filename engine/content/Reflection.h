#pragma once

// Registration of component, asset, struct and enum types. In the type's .cpp:
//
//   ROLL_COMPONENT(Bouncer, roll::Component)    // calls Bouncer::Reflect(TypeBuilder<Bouncer>&) if present
//   ROLL_ASSET(LevelsSO, roll::Asset)
//   ROLL_STRUCT(Level)
//   ROLL_ENUM(MyEnum, {{"A", MyEnum::A}, {"B", MyEnum::B}})
//
// The registered name is the type's name without namespaces. A library holding registrations
// must be linked with roll_link_whole (cmake/RollTarget.cmake), or its registrations may be
// dropped by the linker.

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace roll::detail {

/// "game::Bouncer" → "Bouncer".
std::string RegisteredName(const char* spelled);

template <class T, class Base>
struct TypeRegistrar {
  TypeRegistrar(const char* spelled, TypeCategory category) {
    auto info = std::make_unique<TypeInfo>();
    info->name = RegisteredName(spelled);
    info->category = category;
    info->type = &typeid(T);
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>, "the base given at registration must be a base of the type");
      if constexpr (!std::is_same_v<Base, Component> && !std::is_same_v<Base, Asset>) info->baseType = &typeid(Base);
    }
    if constexpr (std::is_base_of_v<Component, T>) {
      static_assert(std::is_base_of_v<Component, Base>, "a component's base is roll::Component or a component type");
      info->hooks = HookMaskOf<T>();
    }
    if constexpr (std::is_base_of_v<Asset, T>)
      static_assert(std::is_base_of_v<Asset, Base>, "an asset's base is roll::Asset or an asset type");
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] { return std::unique_ptr<Object>(new T()); };
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
      TypeBuilder<T> builder(*info);
      T::Reflect(builder);
    }
    TypeRegistry::Register(std::move(info));
  }
};

template <class E>
struct EnumRegistrar {
  static_assert(std::is_enum_v<E>);
  EnumRegistrar(const char* spelled, std::initializer_list<std::pair<const char*, E>> values) {
    auto info = std::make_unique<EnumInfo>();
    info->name = RegisteredName(spelled);
    info->type = &typeid(E);
    for (auto& [name, value] : values) info->values.emplace_back(name, static_cast<std::int64_t>(value));
    TypeRegistry::RegisterEnum(std::move(info));
  }
};

}  // namespace roll::detail

#define ROLL_DETAIL_CAT2(a, b) a##b
#define ROLL_DETAIL_CAT(a, b) ROLL_DETAIL_CAT2(a, b)

/// Registers a component type with its base (roll::Component or a registered component type).
#define ROLL_COMPONENT(Type, Base)                                                                     \
  static const ::roll::detail::TypeRegistrar<Type, Base> ROLL_DETAIL_CAT(rollRegistrar_, __COUNTER__)( \
      #Type, ::roll::TypeCategory::Component);
/// Registers a data asset type with its base (roll::Asset or a registered asset type).
#define ROLL_ASSET(Type, Base)                                                                         \
  static const ::roll::detail::TypeRegistrar<Type, Base> ROLL_DETAIL_CAT(rollRegistrar_, __COUNTER__)( \
      #Type, ::roll::TypeCategory::Asset);
/// Registers a plain struct used as a field or an array element.
#define ROLL_STRUCT(Type)                                                                              \
  static const ::roll::detail::TypeRegistrar<Type, void> ROLL_DETAIL_CAT(rollRegistrar_, __COUNTER__)( \
      #Type, ::roll::TypeCategory::Struct);
/// Registers an enum with the names content uses for its values.
#define ROLL_ENUM(Type, ...) \
  static const ::roll::detail::EnumRegistrar<Type> ROLL_DETAIL_CAT(rollEnumRegistrar_, __COUNTER__)(#Type, __VA_ARGS__);
