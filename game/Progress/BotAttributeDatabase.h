#pragma once

#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Progress/Skin.h"

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"

#include <string>
#include <vector>

/// The bots' skins and names. A bot never wears the bot skin at the player's equipped index,
/// and names are handed out in list order from a random start drawn once per race.
class BotAttributeDatabase : public roll::Asset {
public:
  BotAttributeDatabase();

  roll::Ref<PlayerSkinDatabase> playerDatabase;
  /// Indexed like the player's skins.
  std::vector<Skin> skins;
  std::vector<std::string> names;

  /// A random bot skin other than the one at the player's equipped index.
  const Skin& RandomSkin() const;
  /// A uniform r in [include, exclude) with r != except. The range must hold another value.
  static int FindRandomSkin(int include, int exclude, int except);
  /// Draws the start of this race's name cycle.
  void SetRandomName();
  /// The next name of the cycle, wrapping from the last name to the first.
  std::string GetRandomName();
  int RandomNameIndex() const { return randomNameIndex; }

  static void Reflect(roll::TypeBuilder<BotAttributeDatabase>& t);

private:
  int randomNameIndex = 0;
};
