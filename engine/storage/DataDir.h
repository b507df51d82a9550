#pragma once

#include <filesystem>
#include <string>

namespace roll {

/// `$XDG_DATA_HOME/rollrace` when XDG_DATA_HOME is an absolute path, else
/// `$HOME/.local/share/rollrace`; empty when HOME is not an absolute path either.
std::filesystem::path DefaultDataDir();

/// Creates `dir` and its missing parents; `dir` itself gets mode 0700. True when `dir` is a
/// folder afterwards (an existing one is left as it is); otherwise false with `error` set.
bool EnsureDataDir(const std::filesystem::path& dir, std::string* error);

}  // namespace roll
