#pragma once

#include "game/Progress/BotAttributeDatabase.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Dresses a bot: at creation a random bot skin's model is built under `visualParent`,
/// keeping the model's own local pose.
class BotCustomization : public roll::Component {
public:
  roll::Ref<BotAttributeDatabase> botDatabase;
  roll::Ref<roll::Transform> visualParent;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<BotCustomization>& t);
};
