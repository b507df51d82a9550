/*
 * Picks the per-user folder for the game's data from the environment, then creates it on request,
 * reporting failure through a return value and an optional message.
 */
#include "engine/storage/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace roll {
namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value gives an empty path, which the caller takes as its cue to try
// the next variable.
fs::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

fs::path DefaultDataDir() {
  if (fs::path xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "rollrace";
  if (fs::path home = AbsoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "rollrace";
  return {};
}

bool EnsureDataDir(const fs::path& dir, std::string* error) {
  if (dir.empty()) {
    SetError(error, "no data folder (set XDG_DATA_HOME or HOME, or pass --data-dir)");
    return false;
  }
  std::error_code ec;
  // A bare name such as "saves" has an empty parent path, so there is nothing to create first.
  if (fs::path parent = dir.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      SetError(error, parent.string() + ": " + ec.message());
      return false;
    }
  }
  // EEXIST is let through so that later runs succeed; the check below rejects a plain file of that
  // name.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, dir.string() + ": " + std::strerror(errno));
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    SetError(error, dir.string() + ": exists and is not a folder");
    return false;
  }
  return true;
}

}  // namespace roll
