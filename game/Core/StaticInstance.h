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
/// end of the frame) and registers nothing. The duplicate's object is also deactivated at
/// once, so none of its components runs another hook in the meantime; a deriving creation
/// step calls this one first and stops when `IsDuplicate()` is true.
template <class T>
class Singleton : public StaticInstance<T> {
public:
  void Awake() override {
    if (StaticInstance<T>::instance_) {
      duplicate_ = true;
      roll::GameObject* go = this->gameObject();
      roll::Object::Destroy(go);
      go->SetActive(false);
      return;
    }
    StaticInstance<T>::Awake();
  }

  /// True once this component has found an earlier instance and removed itself.
  bool IsDuplicate() const { return duplicate_; }

private:
  bool duplicate_ = false;
};

/// A singleton whose object survives scene loads. A duplicate is never kept: it goes with the
/// scene it came in, or sooner.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
  void Awake() override {
    Singleton<T>::Awake();
    if (this->IsDuplicate()) return;
    roll::Object::DontDestroyOnLoad(this->gameObject());
  }
};

}  // namespace Utility
