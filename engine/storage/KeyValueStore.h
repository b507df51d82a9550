#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace roll {

/// Typed key-value store (int, float, string) kept in one SQLite file.
/// Every Set*/Delete* is one transaction and is on disk when it returns true; false means
/// nothing was changed and an error was logged. Reading a key with another type than it was
/// stored with gives the default. Use a store from one thread only.
class KeyValueStore {
public:
  /// Opens `file`, creating it if absent (its folder must exist). A file that is not a
  /// usable store is moved aside as "<name>.damaged-<UTC yyyymmddThhmmss>[-n]", together with
  /// its -wal/-shm/-journal files, a warning is logged and an empty store is opened in its
  /// place. Returns null, with an error logged, when no store can be opened there at all.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  /// A store that lives only as long as the returned object.
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool SetInt(std::string_view key, int value);
  /// Stored bit for bit: NaN payloads and -0 read back unchanged.
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// The file this store lives in; empty for an in-memory store.
  const std::filesystem::path& File() const;

private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace roll
