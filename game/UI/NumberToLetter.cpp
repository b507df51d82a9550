/*
 * Turns a 0-based finishing index into English ordinal text.
 */
#include "game/UI/NumberToLetter.h"

#include <cstdint>

std::string Utility::NumberToLetter::PositionString(int position) {
  switch (position) {
    case 0: return "1st";
    case 1: return "2nd";
    case 2: return "3rd";
    // Widened first, so adding 1 to INT_MAX cannot overflow.
    default: return std::to_string(static_cast<std::int64_t>(position) + 1) + "th";
  }
}
