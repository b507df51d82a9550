/*
 * Tries candidate folders in order and returns the first that holds scenes/index.json, so a folder
 * without that file is passed over.
 */
#include "apps/rollrace/ContentDir.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {
bool HasContent(const fs::path& dir) {
  std::error_code ec;
  // With `ec`, a failed lookup gives false instead of throwing.
  return fs::is_regular_file(dir / "scenes" / "index.json", ec);
}
}  // namespace

fs::path FindContentDir(const fs::path& source, const fs::path& installed) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed: PREFIX/bin/rollrace beside PREFIX/share/rollrace/content, wherever PREFIX is.
    if (fs::path share = exe.parent_path().parent_path() / "share" / "rollrace" / "content"; HasContent(share))
      return share;
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (HasContent(dir / "content")) return dir / "content";
      // The root's parent is the root itself, so the walk would never end without this.
      if (dir == dir.root_path()) break;
    }
  }
  if (HasContent(source)) return source;
  if (HasContent(installed)) return installed;
  return {};
}
