#include "engine/platform/social/LocalSocialPlatform.h"

#include "engine/core/Log.h"

namespace roll {

void LocalSocialPlatform::Init(const std::string& appId, const std::string& locale) {
  if (appId.empty()) {
    log::Warn("social", "init refused: no application identifier");
    return;
  }
  appId_ = appId;
  locale_ = locale;
  initialized_ = true;
  log::Info("social", "init: application {}, locale {}", appId, locale);
}

void LocalSocialPlatform::ActivateApp() {
  const int count = countActivation_ ? countActivation_() : ++activations_;
  log::Info("social", "app activated ({} so far)", count);
}

}  // namespace roll
