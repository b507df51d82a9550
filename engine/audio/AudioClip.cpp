#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggInfo.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace roll {

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  auto clip = std::make_unique<AudioClip>();
  clip->file_ = file.string();
  clip->SetName(file.stem().string());
  std::string reason;
  if (!clip->ReadFrom(file, reason)) throw ContentError(file.string(), "", reason);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels, int frequency) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(std::move(name));
  clip->info_.channels = channels;
  clip->info_.frequency = frequency;
  clip->info_.bitsPerSample = 16;
  // A negative length counts as zero; 0.5 seconds at 44100 gives 22050 frames.
  clip->info_.frames = static_cast<std::uint64_t>(std::llround(std::max(0.0f, lengthSeconds) * frequency));
  return clip;
}

bool AudioClip::ReadFrom(const std::filesystem::path& disk, std::string& reason) {
  std::string ext = disk.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!(ext == ".ogg" ? ReadOggInfo(disk, info_, reason) : WavInfo::Read(disk, info_, reason))) return false;
  diskPath_ = disk;
  return true;
}

bool AudioClip::Validate(std::string& reason) {
  if (file_.empty()) {
    reason = "an audio clip needs \"file\", the content path of its WAV or Ogg Vorbis file";
    return false;
  }
  std::filesystem::path disk = file_;
  // Without a content loader the path is tried as given.
  if (ContentLoader::initialized() && !ContentLoader::Get().TryResolve(file_, disk, reason)) return false;
  if (!ReadFrom(disk, reason)) {
    reason = file_ + ": " + reason;
    return false;
  }
  if (name().empty()) SetName(disk.stem().string());
  // This comes after ReadFrom because a backend may need the disk path set there.
  AudioSystem::backend().Preload(*this);
  return true;
}

// clang-format off
void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
  t.Field("file", &AudioClip::file_).Required().ContentPath().Field("stream", &AudioClip::stream_);
}
// clang-format on

}  // namespace roll

ROLL_ASSET(roll::AudioClip, roll::Asset)
