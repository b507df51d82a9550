#pragma once

#include "engine/platform/social/SocialPlatform.h"

namespace roll {

/// A build without the social SDK: never initialised, every call does nothing. The default
/// backend, and the one for tests.
class NullSocialPlatform final : public SocialPlatform {
public:
  bool IsInitialized() const override { return false; }
  void Init(const std::string&, const std::string&) override {}
  void ActivateApp() override {}
};

}  // namespace roll
