#pragma once

#include <algorithm>
#include <vector>

namespace roll {

/// The components of one type that are enabled on active objects, in the order they were
/// enabled. Kept by the components' `OnEnable` / `OnDisable`, so the renderer never walks the
/// whole world to find them.
template <class T>
class EnabledList {
public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) { std::erase(items_, item); }
  const std::vector<T*>& items() const { return items_; }

private:
  std::vector<T*> items_;
};

}  // namespace roll
