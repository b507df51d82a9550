#pragma once

#include <string>

namespace Utility {

/// Time text of a race time.
class TimeToLetter {
public:
  /// "mm:ss:ff" for `second` seconds: whole minutes, whole seconds, and the fraction of the
  /// second in sixtieths (0 to 59); each field at least two digits, more written in full
  /// (75.5 → "01:15:30", 6000 → "100:00:00"). A negative or non-finite time reads as 0.
  static std::string MinuteAndSecondAndMiliSecond(float second);
};

}  // namespace Utility
