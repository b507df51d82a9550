#pragma once

#include "engine/storage/KeyValueStore.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace roll {

/// An advisory lock on "<store>.lock", held while the store is open: SQLite's own locks only
/// last a transaction, and two games writing one store would each overwrite the other's
/// progress with what they hold in memory. The lock file holds the holder's process id, so
/// that a second game can say who has the store.
class StoreLock {
public:
  StoreLock() = default;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

  /// Takes the lock without waiting; `Kind::None` when held, else the kind with the reason.
  StoreOpenError::Kind Acquire(const std::filesystem::path& lockFile, std::string& why);

private:
  int fd_ = -1;
  struct stat info_ {};
  bool registered_ = false;
};

}  // namespace roll
