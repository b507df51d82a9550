#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/Core/SocialSettings.h"

/// The launch scene's one component: starts the social platform's SDK once per run, then, two
/// frames later, loads the boot scene. It keeps its own single-instance rule: a second one
/// removes its object but still reports the app activation.
class SDKInit : public roll::Component {
public:
  static constexpr int kBootScene = 1;
  static constexpr const char* kLocale = "en_US";

  /// The `SDKInit` that owns the start-up.
  static inline roll::Ref<SDKInit> instance;

  /// Where the application identifier comes from.
  roll::Ref<SocialSettings> settings;

  void Awake() override;
  void Start() override;

  static void Reflect(roll::TypeBuilder<SDKInit>& t);

private:
  void SetUpSingleton();
  roll::Routine WaitAndStartRoutine();
};
