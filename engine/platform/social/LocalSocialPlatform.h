#pragma once

#include "engine/platform/social/SocialPlatform.h"

#include <functional>
#include <string>
#include <utility>

namespace roll {

/// The social SDK of a desktop build: no network. Logs every call on the "social" channel and
/// counts the activation reports through the counter it is given (the app keeps the count in
/// the store, under `kActivationsKey`, so it can be seen across runs), or in memory.
class LocalSocialPlatform final : public SocialPlatform {
public:
  static constexpr const char* kActivationsKey = "Social App Activations";
  /// Counts one more activation and answers the count so far.
  using ActivationCounter = std::function<int()>;

  LocalSocialPlatform() = default;
  explicit LocalSocialPlatform(ActivationCounter countActivation) : countActivation_(std::move(countActivation)) {}

  bool IsInitialized() const override { return initialized_; }
  /// An empty application identifier is refused (logged, and the SDK stays uninitialised),
  /// as a real SDK refuses it.
  void Init(const std::string& appId, const std::string& locale) override;
  void ActivateApp() override;

  const std::string& appId() const { return appId_; }
  const std::string& locale() const { return locale_; }

private:
  ActivationCounter countActivation_;
  int activations_ = 0;
  bool initialized_ = false;
  std::string appId_;
  std::string locale_;
};

}  // namespace roll
