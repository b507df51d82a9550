#pragma once

#include "engine/audio/WavInfo.h"
#include "engine/content/Asset.h"

#include <filesystem>
#include <memory>
#include <string>

namespace roll {

template <class T>
class TypeBuilder;

/// A sound: a WAV or Ogg Vorbis file, described by its length and format. The samples are read
/// by the audio backend that plays it; the clip itself never holds them, so it costs nothing
/// headless.
///
/// In content a clip is an asset whose "file" field is the sound's content path:
/// `{"type": "AudioClip", "file": "audio/bounce.ogg"}`; the header is read at load, and a
/// missing or unreadable file is a content error. `"stream": true` marks long music: the
/// backend decodes it bit by bit while it plays instead of all at once (one streamed clip
/// plays at a time).
class AudioClip : public Asset {
public:
  /// The file's path as given ("audio/bounce.ogg").
  const std::string& file() const { return file_; }
  /// Where the WAV is on disk; empty for a clip made with `Create`.
  const std::filesystem::path& diskPath() const { return diskPath_; }
  /// Seconds.
  float length() const { return static_cast<float>(info_.length()); }
  int channels() const { return info_.channels; }
  /// Sample frames per second.
  int frequency() const { return info_.frequency; }
  /// Sample frames.
  std::uint64_t samples() const { return info_.frames; }
  const WavInfo& info() const { return info_; }
  /// Decoded while it plays rather than up front (music).
  bool stream() const { return stream_; }
  void SetStream(bool stream) { stream_ = stream; }

  /// A clip read from a WAV or Ogg Vorbis file on disk (told apart by the ".ogg" extension);
  /// throws `ContentError` naming the file when it cannot be read.
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
  static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file) { return Load(file); }
  /// A clip with a length and a format but no file (synthesised sounds, tests).
  static std::unique_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 1,
                                           int frequency = 44100);

  bool Validate(std::string& reason) override;

  static void Reflect(TypeBuilder<AudioClip>& t);

private:
  bool ReadFrom(const std::filesystem::path& disk, std::string& reason);

  std::string file_;
  std::filesystem::path diskPath_;
  WavInfo info_;
  bool stream_ = false;
};

}  // namespace roll
