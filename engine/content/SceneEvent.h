#pragma once

#include "engine/content/Argument.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace roll {

struct OperationInfo;

/// The part of a scene-wired event that content fills: listeners that call a registered
/// operation on a target object (a component, or a game object for its own operations).
class SceneEventBase {
public:
  enum class Pass { Nothing, EventArgument, FixedArgument };
  struct Listener {
    Ref<Object> target;
    const OperationInfo* operation = nullptr;
    Pass pass = Pass::Nothing;
    Argument fixed;
  };

  explicit SceneEventBase(ArgType argType) : argType_(argType) {}

  /// The type of the value `Invoke` passes.
  const ArgType& argumentType() const { return argType_; }

  /// Adds a listener calling `operation` on `target`. With `fixed`, that value is passed (the
  /// operation must take its kind); otherwise the event's argument is passed when the
  /// operation takes it, and nothing when the operation takes nothing. False, with a reason,
  /// when the operation cannot be called that way.
  bool AddPersistentListener(Object* target, const OperationInfo& operation, const Argument* fixed,
                             std::string* reason = nullptr);
  const std::vector<Listener>& persistentListeners() const { return persistent_; }
  void RemoveAllPersistentListeners() { persistent_.clear(); }

protected:
  /// Calls each listener whose target is still alive, in order. Like the scene events of
  /// other engines, a listener is called whether or not its component is enabled or its
  /// object active: wiring in content is a direct call.
  void InvokePersistent(const Argument& eventArgument) const;

private:
  ArgType argType_;
  std::vector<Listener> persistent_;
};

/// A scene-wired event with no argument or one: listeners from content (resolved at load),
/// then listeners added by code, called in that order by `Invoke`.
template <class... Args>
class SceneEvent : public SceneEventBase {
  static_assert(sizeof...(Args) <= 1, "a scene event passes no argument or one");

public:
  using Callback = std::function<void(Args...)>;

  SceneEvent() : SceneEventBase(TypeOfArgument()) {}

  /// Adds a listener from code; the returned id removes it.
  int AddListener(Callback callback) {
    code_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(code_, [id](const CodeListener& l) { return l.id == id; });
  }
  /// Removes the listeners added by code (those from content stay).
  void RemoveAllListeners() { code_.clear(); }
  int listenerCount() const { return static_cast<int>(persistentListeners().size() + code_.size()); }

  /// Calls every listener over a snapshot of the lists: listeners added or removed meanwhile
  /// take effect at the next call.
  void Invoke(Args... args) const {
    if constexpr (sizeof...(Args) == 0)
      InvokePersistent(Argument());
    else
      InvokePersistent(detail::ArgTraits<Args...>::Make(args...));
    if (code_.empty()) return;
    auto snapshot = code_;
    for (auto& l : snapshot)
      if (l.callback) l.callback(args...);
  }

private:
  struct CodeListener {
    int id;
    Callback callback;
  };
  static ArgType TypeOfArgument() {
    if constexpr (sizeof...(Args) == 0)
      return {};
    else
      return detail::ArgTraits<Args...>::Type();
  }

  std::vector<CodeListener> code_;
  int nextId_ = 1;
};

}  // namespace roll
