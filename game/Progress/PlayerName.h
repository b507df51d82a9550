#pragma once

#include <string>

/// The player's display name, kept in the store under "Player Name" exactly as typed.
class PlayerName {
public:
  /// Empty until `LoadPlayerName` runs.
  static std::string myPlayerName;

  /// Reads the stored name; absent (or not text) reads as the empty string.
  static void LoadPlayerName();
  /// Keeps and stores `playerName` unchanged: no trimming, no length limit.
  static void SavePlayerName(const std::string& playerName);
};
