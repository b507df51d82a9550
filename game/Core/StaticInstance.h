#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Utility {

/// Gives component type T one static reference to its newest instance. Each T has its own
/// slot. A destroyed instance counts as absent: `instance()` is null once it is gone.
template <class T>
class StaticInstance : public roll::Component {
public:
  static T* instance() { return instance_.get(); }

  void Awake() override { instance_ = static_cast<T*>(this); }

protected:
  static inline roll::Ref<T> instance_;
};

/// The first instance stays registered; a later duplicate destroys its whole object (at the
/// end of the frame) and registers nothing.
template <class T>
class Singleton : public StaticInstance<T> {
public:
  void Awake() override {
    if (StaticInstance<T>::instance_) {
      roll::Object::Destroy(this->gameObject());
      return;
    }
    StaticInstance<T>::Awake();
  }
};

/// A singleton whose object survives scene loads.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
  void Awake() override {
    Singleton<T>::Awake();
    roll::Object::DontDestroyOnLoad(this->gameObject());
  }
};

}  // namespace Utility
