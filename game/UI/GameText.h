#pragma once

#include "engine/i18n/Localization.h"

#include <array>
#include <string>

/// The keys of the texts the game's code shows itself (labels of the scenes name theirs in
/// content). Every one is in the string tables: a test checks them all.
namespace GameText {

inline constexpr const char* kPlace = "rank.place";            // ordinal, {n}: the 1-based place
inline constexpr const char* kDidNotFinish = "rank.dnf";       // a racer the clock stopped
inline constexpr const char* kPlayer = "rank.player";          // the player without a name
inline constexpr const char* kFinishIn = "race.finishIn";      // plural, {n}: seconds left
inline constexpr const char* kLevel = "menu.level";            // {n}: the 1-based level
inline constexpr const char* kLanguage = "settings.language";  // the setting's caption

inline constexpr std::array kAll = {kPlace, kDidNotFinish, kPlayer, kFinishIn, kLevel, kLanguage};

/// A content rule for a field that names a text by key: false, with the reason, for a key no
/// string table has.
inline bool IsKey(const std::string& field, const std::string& key, std::string& why) {
  if (roll::Localization::HasKey(key)) return true;
  why = field + ": '" + key + "' is no key of the string tables";
  return false;
}

}  // namespace GameText
