#include "game/UI/TimeToLetter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

std::string Utility::TimeToLetter::MinuteAndSecondAndMiliSecond(float second) {
  // Kept within what the whole-number fields can hold: about 30 years of race.
  if (!(second >= 0)) second = 0;
  if (second > 1e9f) second = 1e9f;
  const float minutes = std::floor(second / 60);
  const float seconds = std::max(0.0f, std::floor(second - minutes * 60));
  const float sixtieths = std::floor(std::fmod(second * 60, 60.0f));
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(minutes),
                static_cast<long long>(seconds), static_cast<long long>(sixtieths));
  return text;
}
