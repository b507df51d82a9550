// A sound file's bytes through the WAV or the Ogg Vorbis header reader (SOUND_OGG chooses), as
// audio clips are read when content loads: a header reads with a format that can play, or the
// file is refused with a reason, never a crash.
#include "engine/audio/OggInfo.h"
#include "engine/audio/WavInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  roll::WavInfo info;
  std::string reason;
#ifdef SOUND_OGG
  const bool read = roll::ParseOggInfo(bytes, info, reason);
#else
  const bool read = roll::WavInfo::Parse(bytes, info, reason);
#endif
  if (!read) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  if (info.channels < 1 || info.frequency < 1 || info.bitsPerSample < 8) __builtin_trap();
#ifndef SOUND_OGG
  // The samples lie inside the file, in whole frames.
  if (info.dataOffset + info.dataBytes > size) __builtin_trap();
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(info.channels) * (info.bitsPerSample / 8);
  if (info.frames * frameBytes > info.dataBytes) __builtin_trap();
#endif
  if (!(info.length() >= 0)) __builtin_trap();
  return 0;
}
