#pragma once

#include "game/Progress/PlayerSkinDatabase.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Dresses the player's racer: at creation the equipped skin's model is built under
/// `visualParent`, keeping the model's own local pose.
class PlayerCustomization : public roll::Component {
public:
  roll::Ref<PlayerSkinDatabase> database;
  roll::Ref<roll::Transform> visualParent;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<PlayerCustomization>& t);
};
