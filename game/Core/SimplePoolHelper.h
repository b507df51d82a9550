#pragma once

#include "game/Core/SimplePool.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

/// One default pool and any number of named pools per item type, for the whole run. Pools
/// made here have no hooks; their user sets them on the returned pool.
class SimplePoolHelper {
public:
  /// The type's default pool (no name).
  template <class T>
  static SimplePool<T>& GetPool() {
    return PoolsOfType<T>::defaultPool;
  }

  /// The pool of that name (compared exactly; "" is a name too), made on first use.
  template <class T>
  static SimplePool<T>& GetPool(std::string_view poolName) {
    auto& named = PoolsOfType<T>::namedPools;
    if (!named) named = std::make_unique<std::map<std::string, SimplePool<T>, std::less<>>>();
    auto it = named->find(poolName);
    if (it == named->end()) it = named->emplace(std::string(poolName), SimplePool<T>()).first;
    return it->second;
  }

  template <class T>
  static T* Pop() {
    return GetPool<T>().Pop();
  }
  template <class T>
  static T* Pop(std::string_view poolName) {
    return GetPool<T>(poolName).Pop();
  }

private:
  template <class T>
  struct PoolsOfType {
    static inline SimplePool<T> defaultPool;
    static inline std::unique_ptr<std::map<std::string, SimplePool<T>, std::less<>>> namedPools;
  };
};
