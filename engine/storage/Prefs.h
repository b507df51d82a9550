#pragma once

#include "engine/storage/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace roll {

/// The process-wide store the game reads and writes. Forwards to the store set with `Use`,
/// or to an in-memory store made on first use when none is set.
class Prefs {
public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool SetInt(std::string_view key, int value);
  static bool SetInt64(std::string_view key, std::int64_t value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  /// `KeyValueStore::Transaction` on the current store: the writes inside are kept together or
  /// not at all.
  static bool Transaction(const std::function<bool()>& writes);

  /// Makes `store` the current one. The caller keeps it alive until it calls `Use` again;
  /// null goes back to the in-memory store.
  static void Use(KeyValueStore* store);
  static KeyValueStore& Current();
  /// True when the current store lives in a file, so what is set outlasts the run; false for
  /// the in-memory store (no usable data folder, or none asked for).
  static bool Persistent();
};

}  // namespace roll
