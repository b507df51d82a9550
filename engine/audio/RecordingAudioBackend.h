#pragma once

#include "engine/audio/NullAudioBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roll {

/// One call a backend got, with the frame (`Time::frameCount()`) it came in.
struct AudioCall {
  enum class Op {
    Play,
    Stop,
    Pause,
    UnPause,
    PlayOneShot,
    SetVolume,
    SetMute,
    SetLoop,
    Release,
    SetMasterVolume,
    SetPaused
  };

  std::int64_t frame = 0;
  Op op = Op::Play;
  AudioSourceId source = 0;
  /// Play and PlayOneShot: the clip.
  const AudioClip* clip = nullptr;
  /// SetVolume, SetMasterVolume: the volume; PlayOneShot: the volume scale.
  float value = 0;
  /// Play, SetLoop: loop; SetMute: mute; SetPaused: paused.
  bool flag = false;
};

/// Writes down every call but the per-frame `Update`, and otherwise keeps time like
/// `NullAudioBackend` (so `isPlaying` is right): tests read what the game asked for.
class RecordingAudioBackend final : public NullAudioBackend {
public:
  void Play(AudioSourceId source, const AudioClip& clip, bool loop) override;
  void Stop(AudioSourceId source) override;
  void Pause(AudioSourceId source) override;
  void UnPause(AudioSourceId source) override;
  void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volumeScale) override;
  void SetVolume(AudioSourceId source, float volume) override;
  void SetMute(AudioSourceId source, bool mute) override;
  void SetLoop(AudioSourceId source, bool loop) override;
  void Release(AudioSourceId source) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;
  void Update(float deltaTime) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  /// The calls of one kind, in order.
  std::vector<AudioCall> Calls(AudioCall::Op op) const;
  /// `Update` calls so far.
  int updateCount() const { return updates_; }
  void Clear() { calls_.clear(); }

private:
  void Note(AudioCall::Op op, AudioSourceId source, const AudioClip* clip = nullptr, float value = 0,
            bool flag = false);

  std::vector<AudioCall> calls_;
  int updates_ = 0;
};

}  // namespace roll
