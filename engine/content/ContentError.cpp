#include "engine/content/ContentError.h"

namespace roll {
namespace {

/// Control bytes (from a file's bytes, a decoder's reason or a path) are shown as \xNN, so a
/// message prints as one line of plain text on any terminal.
std::string Printable(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Compose(const std::string& file, const std::string& location, const std::string& reason, int line) {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ": ";
  if (!location.empty()) s += location + ": ";
  return s + reason;
}

}  // namespace

ContentError::ContentError(std::string file, std::string location, std::string reason, int line)
    : std::runtime_error(Compose(Printable(file), Printable(location), Printable(reason), line)),
      file_(Printable(std::move(file))),
      location_(Printable(std::move(location))),
      reason_(Printable(std::move(reason))),
      line_(line) {}

}  // namespace roll
