#pragma once

#include "engine/content/FieldType.h"
#include "engine/content/TypeInfo.h"

#include <string>
#include <type_traits>

namespace roll {
namespace detail {

/// The instance behind the `self` pointer a FieldInfo receives (see FieldInfo::access).
template <class T>
T* SelfOf(void* self) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(self));
  else
    return static_cast<T*>(self);
}

}  // namespace detail

/// Declares the serialised fields and the operations of type T, in its `static void
/// Reflect(roll::TypeBuilder<T>&)`. Field names are the names used in content files.
template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class C>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
    static_assert(!std::is_function_v<F>, "Field takes a data member; use Operation for functions");
    info_.fields.push_back({std::move(name), FieldTypeOf<F>(),
                            [member](void* self) -> void* { return &(detail::SelfOf<T>(self)->*member); }});
    return *this;
  }

  template <class R, class C>
  TypeBuilder& Operation(std::string name, R (C::*fn)()) {
    return AddOperation(std::move(name), {}, [fn](T* t, const Argument&) { (t->*fn)(); });
  }
  template <class R, class C>
  TypeBuilder& Operation(std::string name, R (C::*fn)() const) {
    return AddOperation(std::move(name), {}, [fn](T* t, const Argument&) { (t->*fn)(); });
  }
  template <class R, class C, class P>
  TypeBuilder& Operation(std::string name, R (C::*fn)(P)) {
    return AddOperation(std::move(name), detail::ArgTraits<P>::Type(),
                        [fn](T* t, const Argument& a) { (t->*fn)(detail::ArgTraits<P>::Take(a)); });
  }
  template <class R, class C, class P>
  TypeBuilder& Operation(std::string name, R (C::*fn)(P) const) {
    return AddOperation(std::move(name), detail::ArgTraits<P>::Type(),
                        [fn](T* t, const Argument& a) { (t->*fn)(detail::ArgTraits<P>::Take(a)); });
  }

private:
  template <class Call>
  TypeBuilder& AddOperation(std::string name, ArgType arg, Call call) {
    static_assert(std::is_base_of_v<Object, T>, "operations belong to components (or other engine objects)");
    info_.operations.push_back({std::move(name), arg, [call](Object* target, const Argument& a) {
                                  T* t = dynamic_cast<T*>(target);
                                  if (t) call(t, a);
                                  return t != nullptr;
                                }});
    return *this;
  }

  TypeInfo& info_;
};

}  // namespace roll
