#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The player's display name, kept in the store under "Player Name" exactly as typed.
class PlayerName {
public:
  /// The most characters (code points) a name holds, whatever a field allows.
  static constexpr std::size_t kMaxLength = 32;

  /// Empty until `LoadPlayerName` runs.
  static std::string myPlayerName;

  /// Reads the stored name; absent (or not text) reads as the empty string. A stored name
  /// longer than `characterLimit` characters (at most `kMaxLength`) reads as cut to it, with a
  /// warning; the store keeps what it holds.
  static void LoadPlayerName(std::size_t characterLimit = kMaxLength);
  /// Keeps and stores `playerName` unchanged: no trimming. False (logged) when the store could
  /// not keep it; the name is then in memory only.
  static bool SavePlayerName(const std::string& playerName);

  /// True when `text` holds at least one character that shows: something other than white
  /// space, control and format characters (zero-width spaces and joiners, direction marks),
  /// variation selectors and the blank fillers some scripts have.
  static bool HasVisibleCharacter(std::string_view text);
};
