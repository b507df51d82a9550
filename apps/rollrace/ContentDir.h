#pragma once

#include <filesystem>

/// The content folder to use when none is given: the repository's `content/` found by walking
/// up from the executable's folder, else the installed one. Empty when neither exists.
std::filesystem::path FindContentDir(const std::filesystem::path& installed);
