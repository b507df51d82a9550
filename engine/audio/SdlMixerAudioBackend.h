#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace roll {

/// Sound through SDL_mixer. Each playing clip takes a mixer channel of its own: a source's clip
/// one, each of its one-shots another, so any number overlap (more channels are made when all
/// are busy). Samples are decoded from the clip's file, on a decoding thread, from when it is
/// preloaded (or on its first play, which waits for it) and kept for the run. A streamed clip (music) is decoded while
/// it plays, on SDL_mixer's music stream, of which there is one: a streamed clip started on one source stops the one of
/// another. A change of `loop` takes effect at the next `Play`.
class SdlMixerAudioBackend final : public AudioBackend {
public:
  /// Opens the default sound device; null, with the reason in `error`, when there is none.
  static std::unique_ptr<SdlMixerAudioBackend> Open(std::string* error = nullptr);
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  void Play(AudioSourceId source, const AudioClip& clip, bool loop) override;
  void Stop(AudioSourceId source) override;
  void Pause(AudioSourceId source) override;
  void UnPause(AudioSourceId source) override;
  void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volumeScale) override;
  void SetVolume(AudioSourceId source, float volume) override;
  void SetMute(AudioSourceId source, bool mute) override;
  void SetLoop(AudioSourceId source, bool loop) override;
  bool IsPlaying(AudioSourceId source) const override;
  void Release(AudioSourceId source) override;
  void Preload(const AudioClip& clip) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;
  void Update(float deltaTime) override;

  /// The mixer channels the source's sounds play on (its clip first, if it plays).
  std::vector<int> channelsOf(AudioSourceId source) const;
  /// Waits until every clip asked for so far is decoded (benchmarks, tests).
  void WaitForDecodes();
  /// The source whose clip plays on the music stream, or 0.
  AudioSourceId streamingSource() const { return musicSource_; }

private:
  struct Chunk;
  struct Music;
  class Decoder;
  struct Channel {
    AudioSourceId source = 0;
    bool main = false;  // the source's own clip, not a one-shot
    float scale = 1;
  };
  struct Source {
    float volume = 1;
    bool mute = false;
    bool paused = false;
  };

  SdlMixerAudioBackend() = default;
  /// The decoded samples of the clip, or null (logged once) when it cannot be decoded.
  Chunk* ChunkOf(const AudioClip& clip);
  /// The clip's entry, its decoding begun if it was not yet.
  Chunk* Decode(const std::string& path);
  Music* MusicOf(const AudioClip& clip);
  void ApplyMusicVolume() const;
  void StopMusic(AudioSourceId source);
  void StartOn(AudioSourceId source, const AudioClip& clip, bool main, int loops, float scale);
  void ApplyVolume(int channel) const;
  template <class F>
  void ForChannels(AudioSourceId source, F f) const;

  // Keyed by the file on disk: a clip object may go and another come at its address.
  std::unique_ptr<Decoder> decoder_;
  std::unordered_map<std::string, std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<std::string, std::unique_ptr<Music>> musics_;
  AudioSourceId musicSource_ = 0;
  float masterVolume_ = 1;
  std::unordered_map<AudioSourceId, Source> sources_;
  std::vector<Channel> channels_;
  bool paused_ = false;
};

}  // namespace roll
