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

template <class F>
inline constexpr bool kIsNumber = std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, double>;
template <class F>
inline constexpr bool kHasNumbers =
    kIsNumber<F> || std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3> || std::is_same_v<F, Color>;
template <class F>
constexpr bool CanBeRequired() {
  if constexpr (IsVector<F>::value)
    return IsRef<typename IsVector<F>::Element>::value;
  else
    return IsRef<F>::value || std::is_same_v<F, std::string>;
}
template <class F>
constexpr bool CanHaveRange() {
  if constexpr (IsVector<F>::value)
    return kHasNumbers<typename IsVector<F>::Element>;
  else
    return kHasNumbers<F>;
}

}  // namespace detail

template <class T>
class TypeBuilder;

/// The field just declared by `TypeBuilder::Field`, to state what its value must be. Each
/// rule is checked by the loader when the scene, template copy or asset holding the field is
/// built, and a value that breaks it is a ContentError naming the file and the place; run-time
/// code then trusts the field. Rules a field's type cannot have do not compile.
///
///   t.Field("target", &CameraFollow::target).Required()        // a reference that must be set
///       .Field("speed", &CameraFollow::speed).Range(0, 10)      // a number within [0, 10]
///       .Field("moveSpeed", &Mover::moveSpeed).Min(0.01)        // a lower bound only
///       .Field("rotateEases", &PendulumRotator::rotateEases).MinCount(4)
///       .Field("checkpoints", &Race::checkpoints).NonEmpty().Required()  // ≥ 1 entry, none null
///       .Field("file", &AudioClip::file_).Required().ContentPath()
///       .Field("rotateSpeed", &BaseRotator::rotateSpeed).Positive()     // strictly above 0
///       .Check([](const Bot& b, std::string& why) {                      // a rule on the whole object
///         if (b.minInputTime <= b.maxInputTime) return true;
///         why = "minInputTime is above maxInputTime";
///         return false;
///       });
///
/// Defaults count: a field left out of the content keeps its C++ default, and that default
/// must keep the rules too (a required reference left out is an error).
template <class T, class F>
class FieldBuilder {
public:
  FieldBuilder(TypeBuilder<T>& builder, TypeInfo& info, std::size_t index)
      : builder_(builder), info_(info), index_(index) {}

  /// A reference (or every entry of a list of references) must point at something; a string
  /// must not be empty.
  FieldBuilder& Required() {
    static_assert(detail::CanBeRequired<F>(), "Required() applies to a Ref, a list of Refs or a string");
    rules().required = true;
    return *this;
  }
  /// The value lies within [lo, hi]: a number, each component of a vector or colour, each
  /// entry of a list of numbers.
  FieldBuilder& Range(double lo, double hi) { return Min(lo).Max(hi); }
  FieldBuilder& Min(double lo) {
    static_assert(detail::CanHaveRange<F>(), "a range applies to numbers, vectors, colours and lists of these");
    rules().hasMin = true;
    rules().min = lo;
    return *this;
  }
  /// A number (each component, each entry) strictly above 0: a speed that divides a distance.
  FieldBuilder& Positive() {
    Min(0);
    rules().minExclusive = true;
    return *this;
  }
  FieldBuilder& Max(double hi) {
    static_assert(detail::CanHaveRange<F>(), "a range applies to numbers, vectors, colours and lists of these");
    rules().hasMax = true;
    rules().max = hi;
    return *this;
  }
  /// A list holds at least `n` entries (at most `most`).
  FieldBuilder& MinCount(std::size_t n) {
    static_assert(detail::IsVector<F>::value, "MinCount() applies to lists");
    rules().minCount = n;
    return *this;
  }
  FieldBuilder& Count(std::size_t least, std::size_t most) {
    MinCount(least);
    rules().maxCount = most;
    return *this;
  }
  FieldBuilder& NonEmpty() {
    if constexpr (std::is_same_v<F, std::string>)
      return Required();
    else
      return MinCount(1);
  }
  /// A string naming a file inside the content folder (relative, no way out of the folder,
  /// the file must exist).
  FieldBuilder& ContentPath() {
    static_assert(std::is_same_v<F, std::string>, "ContentPath() applies to strings");
    rules().contentPath = true;
    return *this;
  }

  /// The next field or operation of the type.
  template <class F2, class C>
  FieldBuilder<T, F2> Field(std::string name, F2 C::*member) {
    return builder_.Field(std::move(name), member);
  }
  template <class... Fn>
  TypeBuilder<T>& Operation(std::string name, Fn... fn) {
    return builder_.Operation(std::move(name), fn...);
  }
  template <class Fn>
  TypeBuilder<T>& Check(Fn fn) {
    return builder_.Check(std::move(fn));
  }
  template <class Fn>
  TypeBuilder<T>& OnLoad(Fn fn) {
    return builder_.OnLoad(std::move(fn));
  }
  operator TypeBuilder<T>&() { return builder_; }

private:
  FieldRules& rules() { return info_.fields[index_].rules; }

  TypeBuilder<T>& builder_;
  TypeInfo& info_;
  std::size_t index_;
};

/// Declares the serialised fields and the operations of type T, in its `static void
/// Reflect(roll::TypeBuilder<T>&)`. Field names are the names used in content files. What a
/// field's value must be (required, a range, a count) is stated right after it: see FieldBuilder.
template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class C>
  FieldBuilder<T, F> Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
    static_assert(!std::is_function_v<F>, "Field takes a data member; use Operation for functions");
    info_.fields.push_back({std::move(name),
                            FieldTypeOf<F>(),
                            [member](void* self) -> void* { return &(detail::SelfOf<T>(self)->*member); },
                            {}});
    return FieldBuilder<T, F>(*this, info_, info_.fields.size() - 1);
  }

  /// A rule on the whole object, for what no single field's rule says (one field needed when
  /// another is set, a minimum below a maximum, a component the object must also carry). `fn`
  /// is `bool(const T&, std::string& reason)`; it runs when the object is loaded, after every
  /// field's rules, and a false return is a ContentError at the object's entry with `reason`.
  template <class Fn>
  TypeBuilder& Check(Fn fn) {
    info_.checks.push_back([fn = std::move(fn)](const void* self, std::string& reason) -> bool {
      return fn(*detail::SelfOf<T>(const_cast<void*>(self)), reason);
    });
    return *this;
  }

  /// Fills fields from what another field names, when the object is loaded: a label's text
  /// style in the UI theme gives its font and size. `fn` is `bool(T&, const GivenFields&,
  /// std::string& reason)`; the fields the content gave are passed, so a given value wins over
  /// the one filled in. It runs again for an override on a placed template's copy, with the
  /// override's fields (`given.override`). It runs before the fields' rules, so filled-in values are checked too;
  /// a false return is a ContentError at the object's entry with `reason`.
  template <class Fn>
  TypeBuilder& OnLoad(Fn fn) {
    info_.onLoad.push_back([fn = std::move(fn)](void* self, const GivenFields& given, std::string& reason) -> bool {
      return fn(*detail::SelfOf<T>(self), given, reason);
    });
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
