#pragma once

#include "engine/audio/AudioBackend.h"

#include <unordered_map>
#include <vector>

namespace roll {

/// Plays nothing but keeps time: a clip plays for its length of the frame times given to
/// `Update`, so `isPlaying` reads as it would with sound. The default backend, and the one of
/// `--headless` runs and tests.
class NullAudioBackend : public AudioBackend {
public:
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
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Update(float deltaTime) override;

  float volume(AudioSourceId source) const;
  bool mute(AudioSourceId source) const;
  float masterVolume() const { return masterVolume_; }
  bool paused() const { return paused_; }
  /// Seconds played of the source's clip (looping: within the current loop); 0 when none.
  double playhead(AudioSourceId source) const;
  /// One-shots of the source still sounding.
  int oneShotCount(AudioSourceId source) const;

private:
  struct Voice {
    double length = 0;
    double elapsed = 0;
  };
  struct Source {
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    Voice clip;
    std::vector<Voice> oneShots;
  };

  const Source* Find(AudioSourceId source) const;

  std::unordered_map<AudioSourceId, Source> sources_;
  float masterVolume_ = 1;
  bool paused_ = false;
};

}  // namespace roll
