#include "game/Progress/StoredValue.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <cmath>

using roll::Prefs;

namespace StoredValue {

// The store answers a read of the wrong type with the default, so two reads with different
// defaults that disagree show that the key holds something else.

std::optional<std::int64_t> Int64(std::string_view key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  const std::int64_t a = Prefs::GetInt64(key, 0);
  if (a != Prefs::GetInt64(key, 1)) {
    roll::log::Warn("progress", "\"{}\" does not hold a whole number; using the default", key);
    return std::nullopt;
  }
  return a;
}

std::optional<int> Int(std::string_view key, int minValue, int maxValue) {
  const std::optional<std::int64_t> a = Int64(key);
  if (!a) return std::nullopt;
  if (*a < minValue || *a > maxValue) {
    roll::log::Warn("progress", "\"{}\" holds {}, outside [{}, {}]; using the default", key, *a, minValue, maxValue);
    return std::nullopt;
  }
  return static_cast<int>(*a);
}

std::optional<float> Float(std::string_view key, float minValue, float maxValue) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  const float a = Prefs::GetFloat(key, 0);
  if (!std::isnan(a) && a != Prefs::GetFloat(key, 1)) {
    roll::log::Warn("progress", "\"{}\" does not hold a number; using the default", key);
    return std::nullopt;
  }
  if (!std::isfinite(a) || a < minValue || a > maxValue) {
    roll::log::Warn("progress", "\"{}\" holds {}, outside [{}, {}]; using the default", key, a, minValue, maxValue);
    return std::nullopt;
  }
  return a;
}

std::optional<std::string> String(std::string_view key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  std::string a = Prefs::GetString(key, "");
  // Only an empty answer is ambiguous, since non-empty text cannot be the default; truly empty
  // text gives "" again instead of "x".
  if (a.empty() && Prefs::GetString(key, "x") != a) {
    roll::log::Warn("progress", "\"{}\" does not hold text; using the default", key);
    return std::nullopt;
  }
  return a;
}

}  // namespace StoredValue
