#include "game/Progress/Level.h"

#include "engine/content/Reflection.h"

void Level::Reflect(roll::TypeBuilder<Level>& t) {
  t.Field("levelWorldTemplate", &Level::levelWorldTemplate).Field("levelWorldImage", &Level::levelWorldImage);
}

ROLL_STRUCT(Level)
