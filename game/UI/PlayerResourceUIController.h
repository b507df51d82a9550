#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/Progress/ResourceManager.h"

/// The coin counter: shows the money and follows every change of it, with a short pulse.
class PlayerResourceUIController : public roll::Component {
public:
  /// The pulse: the label grows to this scale and back, each way in `kPulseHalf` seconds.
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseHalf = 0.123f;

  roll::Ref<roll::Text> coinText;
  /// Taken from the single instance at the first frame.
  roll::Ref<ResourceSystem::ResourceManager> resourceManager;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  static void Reflect(roll::TypeBuilder<PlayerResourceUIController>& t);

private:
  void SetCoinText();
  void ShowMoney();
  void TextAnimation(roll::Transform* text);
};
