#pragma once

#include "game/Progress/Skin.h"

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"

#include <string>
#include <vector>

/// The player's skins in shop order (index 0 is the starter skin, always owned) and the
/// equipped one. Purchases and the equipped index live in the store; `Initialize` reads them.
class PlayerSkinDatabase : public roll::Asset {
public:
  static constexpr const char* playerSkinIndex = "Player Skin Index";

  std::vector<PlayerSkin> skins;

  /// Owns the starter skin (stored as 1 every time), loads every skin's flag and the equipped
  /// index. A stored index past the list, negative or not a whole number reads as 0.
  void Initialize();

  PlayerSkin& EqquippedSkin() { return skins[static_cast<std::size_t>(equipedSkinIndex)]; }
  int EquipedSkinIndex() const { return equipedSkinIndex; }
  /// Equips skin `index` and stores it at once; an index outside the list is refused.
  void SetEquipedSkinIndex(int index);

  /// Skin names are store keys: unique, and none of the game's other keys.
  bool Validate(std::string& reason) override;

  static void Reflect(roll::TypeBuilder<PlayerSkinDatabase>& t);

private:
  void SaveSelectedSkin(int index);
  void LoadSelectedSkin();

  int equipedSkinIndex = 0;
};
