#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <functional>
#include <type_traits>
#include <vector>

/// A last-in, first-out pool of spare items of type T, referred to by pointer. Hooks decide
/// how an item is made (`CreateFunction`), what happens when it goes in (`OnPush`) and when it
/// comes out (`OnPop`); `Push` and `Pop` change nothing about an item by themselves.
///
/// Engine objects are held weakly: an item destroyed while in the pool (with its scene, say)
/// is skipped by `Pop`.
template <class T>
class SimplePool {
public:
  using CreateFn = std::function<T*(T* blueprint)>;
  using ItemFn = std::function<void(T*)>;

  explicit SimplePool(CreateFn create = {}, ItemFn onPush = {}, ItemFn onPop = {})
      : CreateFunction(std::move(create)), OnPush(std::move(onPush)), OnPop(std::move(onPop)) {}

  CreateFn CreateFunction;
  ItemFn OnPush;
  ItemFn OnPop;

  /// The template handed to the creation step; the pool offers no way to set it, so it is
  /// always empty and pools that make items rely on `CreateFunction`.
  T* Blueprint() const { return nullptr; }

  bool Populate(int count) { return Populate(Blueprint(), count); }

  /// Fills the pool with `count` new items. False, with the pool unchanged, when the first one
  /// cannot be made; later empty items are skipped.
  bool Populate(T* blueprint, int count) {
    if (count <= 0) return true;
    T* first = NewObject(blueprint);
    if (!first) return false;
    Push(first);
    for (int i = 1; i < count; ++i) Push(NewObject(blueprint));
    return true;
  }

  /// The most recently pushed live item, else a new one (null when none can be made).
  T* Pop() {
    T* item = nullptr;
    while (!item && !pool.empty()) {
      item = Resolve(pool.back());
      pool.pop_back();
    }
    if (!item) item = NewObject(Blueprint());
    if (item && OnPop) OnPop(item);
    return item;
  }

  void Push(T* obj) {
    if (!obj) return;
    if (OnPush) OnPush(obj);
    pool.push_back(Entry(obj));
  }

  /// Spare items held, dead ones included until `Pop` meets them.
  std::size_t Count() const { return pool.size(); }

private:
  static constexpr bool kEngineObject = std::is_base_of_v<roll::Object, T>;
  using Entry = std::conditional_t<kEngineObject, roll::Ref<T>, T*>;

  static T* Resolve(const Entry& e) {
    if constexpr (kEngineObject)
      return e.get();
    else
      return e;
  }

  T* NewObject(T* blueprint) {
    if (CreateFunction) return CreateFunction(blueprint);
    if (!blueprint) return nullptr;
    // Live objects cannot be copied by the engine (only templates can be instantiated), so a
    // pool of them needs a CreateFunction.
    roll::log::Warn("pool", "cannot clone a pool blueprint without a CreateFunction");
    return nullptr;
  }

  std::vector<Entry> pool;
};
