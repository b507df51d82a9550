#pragma once

#include <string>

/// What names this build of the game in a replay: the version and the linker's build id of the
/// executable (a hash of the whole program), so any other build, even of the same version, has
/// another one. Without a build id (a platform that has none) the version alone.
std::string GameBuildId();
