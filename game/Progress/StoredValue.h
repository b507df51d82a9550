#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

/// Reading the progress store defensively: a key that holds a value of another type, or a
/// number outside the range the game can use, reads as absent and logs a warning on the
/// "progress" channel, so a damaged or hand-edited store never leads to a bad index.
namespace StoredValue {

/// The int stored under `key` when it lies in [minValue, maxValue]; empty when the key is
/// absent, holds another type or is out of range.
std::optional<int> Int(std::string_view key, int minValue = std::numeric_limits<int>::min(),
                       int maxValue = std::numeric_limits<int>::max());
/// The whole number stored under `key` as an int, read whole (a number wider than 32 bits is
/// not cut); empty when the key is absent or holds another type.
std::optional<std::int64_t> Int64(std::string_view key);
/// The finite float stored under `key` when it lies in [minValue, maxValue]; empty otherwise.
std::optional<float> Float(std::string_view key, float minValue = -std::numeric_limits<float>::max(),
                           float maxValue = std::numeric_limits<float>::max());
/// The string stored under `key`; empty when the key is absent or holds another type.
std::optional<std::string> String(std::string_view key);

}  // namespace StoredValue
