#pragma once

#include "engine/platform/social/SocialPlatform.h"

#include <string>

namespace roll {

/// The social SDK of a desktop build: no network. Logs every call on the "social" channel and
/// counts the activation reports in the store, under `kActivationsKey`, so they can be seen
/// across runs.
class LocalSocialPlatform final : public SocialPlatform {
public:
  static constexpr const char* kActivationsKey = "Social App Activations";

  bool IsInitialized() const override { return initialized_; }
  /// An empty application identifier is refused (logged, and the SDK stays uninitialised),
  /// as a real SDK refuses it.
  void Init(const std::string& appId, const std::string& locale) override;
  void ActivateApp() override;

  const std::string& appId() const { return appId_; }
  const std::string& locale() const { return locale_; }

private:
  bool initialized_ = false;
  std::string appId_;
  std::string locale_;
};

}  // namespace roll
