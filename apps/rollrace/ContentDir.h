#pragma once

#include <filesystem>

/// The content folder to use when none is given, for the executable at `exe`: the source tree's
/// `source` when `exe` is the binary in the build folder `buildDir`, else an installed game's own
/// (`PREFIX/share/rollrace/content` beside `PREFIX/bin`) and nothing else, so a moved or broken
/// install is reported rather than played from a build tree. Empty when that folder has no
/// content; `looked` (if given) is set to the folder looked in.
std::filesystem::path FindContentDir(const std::filesystem::path& exe, const std::filesystem::path& buildDir,
                                     const std::filesystem::path& source, std::filesystem::path* looked = nullptr);
