/*
 * Keeps one name for the whole program in a static and mirrors it in the store.
 */
#include "game/Progress/PlayerName.h"

#include "game/Progress/StoredValue.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace {
constexpr const char* kKey = "Player Name";
}

std::string PlayerName::myPlayerName;

void PlayerName::LoadPlayerName() { myPlayerName = StoredValue::String(kKey).value_or(""); }

void PlayerName::SavePlayerName(const std::string& playerName) {
  myPlayerName = playerName;
  // A failed write is only logged; the new name still holds in memory.
  if (!roll::Prefs::SetString(kKey, playerName)) roll::log::Error("progress", "could not store the player's name");
}
