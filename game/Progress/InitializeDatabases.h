#pragma once

#include "game/Progress/PlayerSkinDatabase.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Loads the player's skin state from the store at its creation, before the shop, the
/// showroom or a racer reads it.
class InitializeDatabases : public roll::Component {
public:
  roll::Ref<PlayerSkinDatabase> playerSkinDatabase;

  void Awake() override;

  static void Reflect(roll::TypeBuilder<InitializeDatabases>& t);
};
