#include "game/Progress/PlayerCustomization.h"

#include "engine/core/Instantiate.h"

void PlayerCustomization::Awake() {
  if (!database || !visualParent) return;
  if (roll::ObjectTemplate* model = database->EqquippedSkin().model.get())
    roll::Instantiate(*model, visualParent.get());
}

void PlayerCustomization::Reflect(roll::TypeBuilder<PlayerCustomization>& t) {
  t.Field("database", &PlayerCustomization::database)
      .Required()
      .Field("visualParent", &PlayerCustomization::visualParent)
      .Required();
}

ROLL_COMPONENT(PlayerCustomization, roll::Component)
