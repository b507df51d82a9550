#pragma once

#include "engine/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace roll {

/// A static event: a list of handlers called in subscription order.
///
/// It starts with one do-nothing handler (implicit: an empty list), so raising it with no
/// subscribers is safe. An event is constant-initialised, so a static event can be touched
/// from any translation unit's start-up, whatever the order of initialisation. Handlers
/// are (object, member function) pairs, subscribed and unsubscribed as such; `Unsubscribe`
/// removes the most recent matching subscription. `Raise` calls the handlers over a snapshot
/// of the list: a handler added while raising is not called this time, one removed is still
/// called unless its object has been destroyed.
template <class... Args>
class Event {
public:
  constexpr Event() = default;

  template <class T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    List().push_back(Make(object, method));
  }
  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    Remove(Make(object, method));
  }
  /// A free function or a capture-less callable, unsubscribed by the same pointer.
  void Subscribe(void (*fn)(Args...)) { List().push_back(MakeFree(fn)); }
  void Unsubscribe(void (*fn)(Args...)) { Remove(MakeFree(fn)); }

  void Raise(Args... args) const {
    if (!handlers_ || handlers_->empty()) return;  // only the do-nothing handler
    auto snapshot = *handlers_;
    for (auto& h : snapshot) {
      if (!h.call) continue;
      if (h.guarded && !Object::Resolve(h.owner)) continue;
      h.call(h.object, h.method, args...);
    }
  }

  /// Subscribers, the do-nothing handler excluded.
  std::size_t subscriberCount() const { return handlers_ ? handlers_->size() : 0; }
  /// Back to the do-nothing handler alone.
  void Clear() {
    if (handlers_) handlers_->clear();
  }

private:
  using Thunk = void (*)(void* object, const unsigned char* method, Args&...);
  static constexpr std::size_t kMethodSize = 2 * sizeof(void*) + sizeof(void*);

  struct Handler {
    void* object = nullptr;
    unsigned char method[kMethodSize] = {};
    Thunk call = nullptr;
    ObjectHandle owner;
    bool guarded = false;
    bool Same(const Handler& o) const {
      return object == o.object && call == o.call && std::memcmp(method, o.method, kMethodSize) == 0;
    }
  };

  template <class T>
  static Handler Make(T* object, void (T::*method)(Args...)) {
    using M = void (T::*)(Args...);
    static_assert(sizeof(M) <= kMethodSize);
    Handler h;
    h.object = object;
    std::memcpy(h.method, &method, sizeof(M));
    h.call = [](void* obj, const unsigned char* m, Args&... args) {
      M fn;
      std::memcpy(&fn, m, sizeof(M));
      (static_cast<T*>(obj)->*fn)(args...);
    };
    if constexpr (std::is_base_of_v<Object, T>) {
      h.owner = static_cast<Object*>(object)->handle();
      h.guarded = true;
    }
    return h;
  }

  static Handler MakeFree(void (*fn)(Args...)) {
    using F = void (*)(Args...);
    Handler h;
    std::memcpy(h.method, &fn, sizeof(F));
    h.call = [](void*, const unsigned char* m, Args&... args) {
      F f;
      std::memcpy(&f, m, sizeof(F));
      f(args...);
    };
    return h;
  }

  std::vector<Handler>& List() {
    if (!handlers_) handlers_ = std::make_unique<std::vector<Handler>>();
    return *handlers_;
  }
  void Remove(const Handler& key) {
    if (!handlers_) return;
    for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
      if (it->Same(key)) {
        handlers_->erase(std::next(it).base());
        return;
      }
    }
  }

  // Made at the first subscription: an empty pointer is a constant initialiser with every
  // standard library, where an empty vector is not with all of them (libc++ before 15).
  std::unique_ptr<std::vector<Handler>> handlers_;
};

}  // namespace roll
