#include "game/Progress/BotCustomization.h"

#include "engine/core/Instantiate.h"

void BotCustomization::Awake() {
  if (!botDatabase || !visualParent) return;
  if (roll::ObjectTemplate* model = botDatabase->RandomSkin().model.get())
    roll::Instantiate(*model, visualParent.get());
}

void BotCustomization::Reflect(roll::TypeBuilder<BotCustomization>& t) {
  t.Field("botDatabase", &BotCustomization::botDatabase)
      .Required()
      .Field("visualParent", &BotCustomization::visualParent)
      .Required();
}

ROLL_COMPONENT(BotCustomization, roll::Component)
