#pragma once

#include "engine/audio/WavInfo.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace roll {

/// Reads what an Ogg Vorbis file holds without decoding it: channels and rate from the Vorbis
/// identification header on the first page, the length from the granule position of the last
/// page. Fills `out` as `WavInfo::Read` does (`bitsPerSample` 16, the samples' place unset).
/// False, with the reason, for anything that is not Ogg Vorbis or is cut short.
/// The file is read by the content rules (a regular file, of bounded size).
bool ReadOggInfo(const std::filesystem::path& file, WavInfo& out, std::string& reason);
/// The same from the file's bytes.
bool ParseOggInfo(std::string_view bytes, WavInfo& out, std::string& reason);

}  // namespace roll
