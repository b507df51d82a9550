#pragma once

#include "engine/i18n/Localization.h"

#include <string>

namespace Utility {

/// Ordinal text of a place.
class NumberToLetter {
public:
  /// `position` is 0-based: "1st", "2nd", "3rd", then the place followed by "th" for every
  /// later one ("4th", "11th", "21th", "22th").
  static std::string PositionString(int position);
  /// The same place as players read it, in their language ("1st", "1.", "1er", "1位").
  static roll::LocalText PositionText(int position);
};

}  // namespace Utility
