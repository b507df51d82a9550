#include "game/UI/NumberToLetter.h"

#include "game/UI/GameText.h"

#include <cstdint>

roll::LocalText Utility::NumberToLetter::PositionText(int position) {
  return roll::LocalText(GameText::kPlace).Count(static_cast<long long>(position) + 1);
}

std::string Utility::NumberToLetter::PositionString(int position) {
  switch (position) {
    case 0: return "1st";
    case 1: return "2nd";
    case 2: return "3rd";
    // Widened first, so adding 1 to INT_MAX cannot overflow.
    default: return std::to_string(static_cast<std::int64_t>(position) + 1) + "th";
  }
}
