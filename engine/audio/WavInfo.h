#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace roll {

/// What a WAV file holds, read from its header (the samples stay on disk).
struct WavInfo {
  enum class Encoding { Pcm, Float };

  Encoding encoding = Encoding::Pcm;
  int channels = 0;
  /// Sample frames per second.
  int frequency = 0;
  int bitsPerSample = 0;
  /// Sample frames (one sample per channel each).
  std::uint64_t frames = 0;
  /// Where the samples start in the file, in bytes, and how many bytes they take.
  std::uint64_t dataOffset = 0;
  std::uint64_t dataBytes = 0;

  double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }

  /// Reads the header of a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits, or 32/64-bit float,
  /// plain or in the extensible format. False, with the reason, for anything else or a file
  /// cut short.
  /// The file is read by the content rules (a regular file, of bounded size).
  static bool Read(const std::filesystem::path& file, WavInfo& out, std::string& reason);
  /// The same from the file's bytes.
  static bool Parse(std::string_view bytes, WavInfo& out, std::string& reason);
};

}  // namespace roll
