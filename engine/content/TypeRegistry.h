#pragma once

#include "engine/content/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace roll {

/// Every registered type and enum, filled by the registration macros at static
/// initialisation (see Reflection.h). Lookups are by registered name or by C++ type.
class TypeRegistry {
public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_info& type);
  template <class T>
  static const TypeInfo* Of() {
    return Find(typeid(T));
  }
  /// The registered type of the object's dynamic type (null when that type is not registered).
  static const TypeInfo* TypeOf(const Object* obj);

  static const EnumInfo* FindEnum(std::string_view name);
  static const EnumInfo* FindEnum(const std::type_info& type);

  /// An operation of the type or of one of its bases.
  static const OperationInfo* FindOperation(const TypeInfo* type, std::string_view operation);
  static const OperationInfo* FindOperation(std::string_view type, std::string_view operation);
  /// Calls an operation of the target's registered type by name. False when the target's type
  /// is not registered, has no such operation, or the argument does not fit.
  static bool Invoke(Object* target, std::string_view operation, const Argument& argument = {});

  static std::vector<const TypeInfo*> All();
  /// Registration faults: a name registered twice, a base type that is not registered.
  static std::vector<std::string> Problems();

  static void Register(std::unique_ptr<TypeInfo> info);
  static void RegisterEnum(std::unique_ptr<EnumInfo> info);
};

}  // namespace roll
