#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace roll {

class GameObject;
class Transform;
class Component;
class Scene;

/// Identity of a live engine object: a slot in the object table and the generation the slot
/// had when the object took it. Once the object is gone the slot's generation moves on, so
/// every handle to it tests false.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

/// Base of every engine object: game objects, components, assets and templates.
class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ObjectHandle handle() const { return handle_; }
  /// A unique number for this object's life (never reused in a run).
  std::uint64_t instanceId() const { return instanceId_; }

  /// The live object behind a handle, or null once it is gone.
  static Object* Resolve(ObjectHandle h);

  /// Destroys a game object (with its children) or a component at the end of the frame.
  static void Destroy(Object* obj);
  /// Destroys right now: hooks run, then the object is gone. Not for use inside a hook pass
  /// over the same object; meant for tests, tools and scene unloading.
  static void DestroyImmediate(Object* obj);
  /// Keeps a root game object (with its children) across scene loads.
  static void DontDestroyOnLoad(GameObject* root);

protected:
  std::string name_;

private:
  ObjectHandle handle_;
  std::uint64_t instanceId_;
};

/// A weak handle to an engine object: tests false once the object is destroyed. Hashes and
/// compares by identity, so it can key a map.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : handle_(obj ? static_cast<const Object*>(obj)->handle() : ObjectHandle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle handle() const { return handle_; }
  void Reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
  ObjectHandle handle_;
};

/// Down-cast of a reference; empty when the object is gone or is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace roll

template <class T>
struct std::hash<roll::Ref<T>> {
  std::size_t operator()(const roll::Ref<T>& r) const noexcept {
    auto h = r.handle();
    return std::hash<std::uint64_t>()((std::uint64_t(h.generation) << 32) | h.slot);
  }
};
