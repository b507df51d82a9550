#pragma once

#include <string>

namespace roll {

/// A number as the player sees it: plain decimal text (no exponent) of the value rounded to at
/// most 7 significant digits, without trailing zeros, with '.' as the decimal mark: 150 →
/// "150", 150.5 → "150.5", 0.1f → "0.1", 12345678 → "12345680". Not-a-number reads "NaN", the
/// infinities "Infinity" and "-Infinity"; −0 reads "0".
std::string NumberToText(double value);

}  // namespace roll
