#pragma once

#include <filesystem>

/// The content folder to use when none is given: an installed game's own
/// (`PREFIX/share/rollrace/content` beside `PREFIX/bin`), else the repository's `content/` found
/// by walking up from the executable's folder, else the source tree it was built from (a build folder
/// outside the repository), else the installed one. Empty when none exists.
std::filesystem::path FindContentDir(const std::filesystem::path& source, const std::filesystem::path& installed);
