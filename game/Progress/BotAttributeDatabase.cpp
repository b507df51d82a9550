#include "game/Progress/BotAttributeDatabase.h"

#include "engine/content/Reflection.h"
#include "engine/core/Random.h"

BotAttributeDatabase::BotAttributeDatabase()
    : names{"3D Waffle", "Hightower", "Papa Smurf", "57 Pixels", "Hog Butcher", "Pepper Legs", "Houston"} {}

const Skin& BotAttributeDatabase::RandomSkin() const {
  // With no player database, -1 lies outside the drawn range and so excludes nothing.
  const int except = playerDatabase ? playerDatabase->EquipedSkinIndex() : -1;
  return skins[static_cast<std::size_t>(FindRandomSkin(0, static_cast<int>(skins.size()), except))];
}

// Redrawing keeps the remaining values equally likely; for the range 0 to 2 with except 0, only 1
// can come back.
int BotAttributeDatabase::FindRandomSkin(int include, int exclude, int except) {
  for (;;) {
    const int r = roll::Random::Range(include, exclude);
    if (r != except) return r;
  }
}

void BotAttributeDatabase::SetRandomName() { randomNameIndex = roll::Random::Range(0, static_cast<int>(names.size())); }

std::string BotAttributeDatabase::GetRandomName() {
  // The increment below can leave the index one past the end; with seven names, 7 becomes 0 here.
  if (randomNameIndex >= static_cast<int>(names.size()) || randomNameIndex < 0) randomNameIndex = 0;
  return names[static_cast<std::size_t>(randomNameIndex++)];
}

void BotAttributeDatabase::Reflect(roll::TypeBuilder<BotAttributeDatabase>& t) {
  t.Field("playerDatabase", &BotAttributeDatabase::playerDatabase)
      .Required()
      // Two skins at least, so that one is left when the player's equipped index is excluded.
      .Field("skins", &BotAttributeDatabase::skins)
      .MinCount(2)
      .Field("names", &BotAttributeDatabase::names)
      .NonEmpty();
}

ROLL_ASSET(BotAttributeDatabase, roll::Asset)
