#include "game/Progress/PlayerName.h"

#include "game/Progress/StoredValue.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace {

constexpr const char* kKey = "Player Name";

// Unicode's White_Space set.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that draw nothing on their own: controls, the format characters (general category
// Cf), variation selectors, the combining grapheme joiner, and the fillers of Hangul and
// Braille that are blank by design.
bool DrawsNothing(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
      {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [c](const auto& r) { return c >= r.first && c <= r.second; });
}

}  // namespace

std::string PlayerName::myPlayerName;

void PlayerName::LoadPlayerName(std::size_t characterLimit) {
  myPlayerName = StoredValue::String(kKey).value_or("");
  const std::size_t limit = std::clamp<std::size_t>(characterLimit, 1, kMaxLength);
  if (roll::utf8::Length(myPlayerName) > limit) {
    roll::log::Warn("progress",
                    "the stored name has {} characters, more than the {} a name holds; showing the first {}",
                    roll::utf8::Length(myPlayerName), limit, limit);
    myPlayerName.resize(roll::utf8::OffsetOf(myPlayerName, limit));
  }
}

bool PlayerName::SavePlayerName(const std::string& playerName) {
  myPlayerName = playerName;
  if (roll::Prefs::SetString(kKey, playerName)) return true;
  roll::log::Error("progress", "could not store the player's name");
  return false;
}

bool PlayerName::HasVisibleCharacter(std::string_view text) {
  for (char32_t c : roll::utf8::Decode(text))
    if (!IsWhiteSpace(c) && !DrawsNothing(c)) return true;
  return false;
}
