#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Files the game writes where the command line says (a race result, a screenshot). Such a path
// must be a regular file or absent, in a folder that exists: a pipe, a device or a link is
// never opened, so the run can neither block on it nor replace it.

/// Empty when `path` may be written; otherwise why not ("not a regular file", ...).
std::string CheckOutputFile(const std::filesystem::path& path);

/// Writes `bytes` to a new file beside `path` and renames it over `path`, so a reader sees the
/// old file or the whole new one. False, with the reason in `error`, when any step fails; the
/// new file is then removed and `path` is left as it was.
bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);
