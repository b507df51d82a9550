#include "engine/storage/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

namespace roll {
namespace fs = std::filesystem;
namespace {

// The lock files this process holds, by device and inode: flock refuses a second descriptor
// of the same process too, and the holder's pid in the file would then be our own.
class HeldLocks {
public:
  static bool Add(const struct stat& info) {
    std::lock_guard<std::mutex> guard(Mutex());
    return Files().insert({info.st_dev, info.st_ino}).second;
  }
  static void Remove(const struct stat& info) {
    std::lock_guard<std::mutex> guard(Mutex());
    Files().erase({info.st_dev, info.st_ino});
  }

private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::set<std::pair<dev_t, ino_t>>& Files() {
    static std::set<std::pair<dev_t, ino_t>> files;
    return files;
  }
};

}  // namespace

StoreLock::~StoreLock() {
  if (registered_) HeldLocks::Remove(info_);
  if (fd_ >= 0) ::close(fd_);
}

StoreOpenError::Kind StoreLock::Acquire(const fs::path& lockFile, std::string& why) {
  // Non-blocking and without following links: a FIFO or a link put there must not hang or
  // redirect the open.
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd_ < 0) {
    why = lockFile.string() + ": " + std::strerror(errno);
    return errno == EACCES || errno == EROFS ? StoreOpenError::Kind::ReadOnly : StoreOpenError::Kind::Unusable;
  }
  if (::fstat(fd_, &info_) != 0 || !S_ISREG(info_.st_mode)) {
    why = lockFile.string() + " is not a regular file";
    return StoreOpenError::Kind::Unusable;
  }
  if (!HeldLocks::Add(info_)) {
    why = "already open in this process (a store is opened once at a time)";
    return StoreOpenError::Kind::InUse;
  }
  registered_ = true;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      why = lockFile.string() + ": " + std::strerror(errno);
      return StoreOpenError::Kind::Unusable;
    }
    char text[32] = {};
    ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
    std::string holder = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    why = "in use by another process" + (holder.empty() ? std::string() : " (process " + holder + ")");
    return StoreOpenError::Kind::InUse;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // The pid only makes the other process's message friendlier; the lock holds without it.
  }
  return StoreOpenError::Kind::None;
}

}  // namespace roll
