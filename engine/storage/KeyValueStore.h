#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace roll {

/// Why `KeyValueStore::Open` gave no store.
struct StoreOpenError {
  enum class Kind {
    None,
    /// Another process has the store open (another game on the same data folder), or this
    /// process has already; the message says which.
    InUse,
    /// The file or its folder cannot be written, so no change could be kept.
    ReadOnly,
    /// Anything else: not a regular file, no room, an I/O error.
    Unusable,
  };
  Kind kind = Kind::None;
  /// One line naming the file and what is wrong.
  std::string message;
};

/// Typed key-value store (int, float, string) kept in one SQLite file.
/// Every Set*/Delete* is one transaction and is on disk when it returns true; false means
/// nothing was changed and an error was logged. Reading a key with another type than it was
/// stored with gives the default. Use a store from one thread only.
class KeyValueStore {
public:
  /// Opens `file`, creating it if absent (its folder must exist) with mode 0600, as SQLite
  /// then makes its -wal and -shm files. A file that is not a usable store is moved aside as
  /// "<name>.damaged-<UTC yyyymmddThhmmss>[-n]", together with its -wal/-shm/-journal files,
  /// a warning is logged and an empty store is opened in its place; a damaged -wal beside a
  /// sound store is moved aside under that name with a copy of the store, and the store opens
  /// without it. One process at a time holds a store: a second `Open` of the same file fails
  /// with `InUse` until the first store is closed (the lock is "<name>.lock" beside it), in
  /// the same process too. Links are not followed: a store or side file that is a symbolic link
  /// is refused (`Unusable`). A "prefs" that is no table of the store's layout, or statements
  /// that cannot be prepared, count as damage.
  /// Returns null, with an error logged and `error` filled in, when no writable store can be
  /// opened there: the file is held, read-only, or not a regular file, or SQLite fails.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file, StoreOpenError* error = nullptr);
  /// A store that lives only as long as the returned object.
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// A stored number beyond 32 bits (or a value that is no whole number, written by another
  /// program) reads as `defaultValue`, with a warning.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The int stored under `key` read whole, so a caller can range-check what another program
  /// wrote there.
  std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool SetInt(std::string_view key, int value);
  /// Stores an int wider than 32 bits; `GetInt` reads it as its default, `GetInt64` whole.
  bool SetInt64(std::string_view key, std::int64_t value);
  /// Stored bit for bit: NaN payloads and -0 read back unchanged.
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// Runs `writes` as one write: the Set*/Delete* calls made inside are on disk together when
  /// this returns true, and none of them is kept when `writes` returns false, throws, or one of
  /// them fails. Reads inside see the writes made so far. A call inside another joins it.
  bool Transaction(const std::function<bool()>& writes);

  /// Called after each write that reached the file: a Set*/Delete* outside a transaction, or a
  /// transaction that committed (once, however many writes it held); never after a write that
  /// failed or was rolled back. The web build copies its files to the browser's storage here,
  /// so what the game saved survives a reload. Runs on the writing thread, inside the Set* call.
  void SetCommitHook(std::function<void()> hook);

  /// The file this store lives in; empty for an in-memory store.
  const std::filesystem::path& File() const;

private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace roll
