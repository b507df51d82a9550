#pragma once

#include "engine/core/Object.h"

#include <type_traits>

namespace roll {

/// How a shortcut holds its target across frames: an engine object through a `Ref` (so a
/// destroyed target reads as null), anything else by pointer (its owner keeps it alive for as
/// long as the tween runs).
template <class T>
class TweenTarget {
public:
  explicit TweenTarget(T* target) : target_(target) {}

  T* get() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target_.get();
    } else {
      return target_;
    }
  }
  /// The object a tween is linked to, or null for targets that are not engine objects.
  static const Object* LinkOf(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target;
    } else {
      return nullptr;
    }
  }

private:
  std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T*> target_;
};

}  // namespace roll
