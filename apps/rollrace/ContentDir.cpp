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

fs::path FindContentDir(const fs::path& exe, const fs::path& buildDir, const fs::path& source, fs::path* looked) {
  std::error_code ec;
  // The binary the build made plays the repository's content.
  if (!exe.empty() && fs::equivalent(exe.parent_path(), buildDir, ec)) {
    if (looked) *looked = source;
    return HasContent(source) ? source : fs::path();
  }
  // Anywhere else it is an installed game, PREFIX/bin/rollrace beside PREFIX/share/rollrace/content
  // wherever PREFIX is, and it plays that content only.
  const fs::path installed = exe.parent_path().parent_path() / "share" / "rollrace" / "content";
  if (looked) *looked = installed;
  return HasContent(installed) ? installed : fs::path();
}
