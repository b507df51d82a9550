#include "game/Progress/PlayerSkinDatabase.h"

#include "game/Race/RaceResult.h"

#include "game/Progress/StoredValue.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <set>

void PlayerSkinDatabase::Initialize() {
  // Comes before the loop, because `LoadSkin` would otherwise create an absent starter key with 0
  // and read it as not purchased.
  skins[0].SetIsPurchased(true);
  for (PlayerSkin& skin : skins) skin.LoadSkin();
  LoadSelectedSkin();
}

void PlayerSkinDatabase::SetEquipedSkinIndex(int index) {
  if (index < 0 || index >= static_cast<int>(skins.size())) {
    roll::log::Warn("progress", "refused to equip skin {} of {}", index, skins.size());
    return;
  }
  equipedSkinIndex = index;
  SaveSelectedSkin(index);
}

void PlayerSkinDatabase::SaveSelectedSkin(int index) {
  if (!roll::Prefs::SetInt(playerSkinIndex, index)) roll::log::Error("progress", "could not store the equipped skin");
}

void PlayerSkinDatabase::LoadSelectedSkin() {
  if (!roll::Prefs::HasKey(playerSkinIndex)) SaveSelectedSkin(0);
  // With 5 skins the accepted range is 0 to 4, so a stored 7 equips skin 0 while the store keeps
  // the 7.
  equipedSkinIndex = StoredValue::Int(playerSkinIndex, 0, static_cast<int>(skins.size()) - 1).value_or(0);
}

bool PlayerSkinDatabase::Validate(std::string& reason) {
  // Every other key the game and its shell keep in the store: the progress, the settings,
  // the desktop's steering choice, the social platform's count of launches, a race result
  // waiting for its claim and the best runs.
  static const std::set<std::string> kReserved = {"CurrentLevel",
                                                  "Money",
                                                  "Gem",
                                                  "Player Name",
                                                  "Player Skin Index",
                                                  "Is Tutorial Finished",
                                                  "SoundSettings",
                                                  "AmbianceMusicSettings",
                                                  "VibrationSettings",
                                                  "GhostSettings",
                                                  "Mouse Steering",
                                                  "Social App Activations",
                                                  RaceResult::kPendingPlaceKey,
                                                  RaceResult::kPendingUnfinishedKey};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const PlayerSkin& s = skins[i];
    const std::string at = "skins[" + std::to_string(i) + "]";
    // The best runs are kept under "Best Time <world>" and "Best Run <world>".
    const bool bestRunKey = s.name.rfind("Best Time ", 0) == 0 || s.name.rfind("Best Run ", 0) == 0;
    if (kReserved.count(s.name) || bestRunKey || !seen.insert(s.name).second) {
      reason = at + " needs a name of its own (it is the skin's store key): \"" + s.name + "\"";
      return false;
    }
  }
  return true;
}

void PlayerSkinDatabase::Reflect(roll::TypeBuilder<PlayerSkinDatabase>& t) {
  t.Field("skins", &PlayerSkinDatabase::skins).NonEmpty();
}

ROLL_ASSET(PlayerSkinDatabase, roll::Asset)
