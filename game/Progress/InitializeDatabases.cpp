/*
 * Forwards its own Awake to the skin database's Initialize, and does nothing when no database is
 * set.
 */
#include "game/Progress/InitializeDatabases.h"

void InitializeDatabases::Awake() {
  if (playerSkinDatabase) playerSkinDatabase->Initialize();
}

void InitializeDatabases::Reflect(roll::TypeBuilder<InitializeDatabases>& t) {
  t.Field("playerSkinDatabase", &InitializeDatabases::playerSkinDatabase).Required();
}

ROLL_COMPONENT(InitializeDatabases, roll::Component)
