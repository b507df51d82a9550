/*
 * Composes the full message of a content fault and keeps its parts for separate reading.
 */
#include "engine/content/ContentError.h"

namespace roll {
namespace {

std::string Compose(const std::string& file, const std::string& location, const std::string& reason, int line) {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ": ";
  if (!location.empty()) s += location + ": ";
  return s + reason;
}

}  // namespace

// The base is initialized first, so the message is composed before the strings are moved into the
// members.
ContentError::ContentError(std::string file, std::string location, std::string reason, int line)
    : std::runtime_error(Compose(file, location, reason, line)),
      file_(std::move(file)),
      location_(std::move(location)),
      reason_(std::move(reason)),
      line_(line) {}

}  // namespace roll
