#pragma once

#include <cstdint>

namespace roll {

class AudioClip;

/// The handle of one `AudioSource` at the backend; 0 is no source.
using AudioSourceId = std::uint32_t;

/// What plays the sounds: SDL_mixer on a sound card, or nothing at all. Every call comes from
/// the game thread. A source plays one clip of its own (`Play`) and any number of one-shots
/// on top of it; its volume and mute apply to both. Clips passed in stay alive for the run.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  /// Plays `clip` on the source from its start, in place of the source's clip (one-shots go on).
  virtual void Play(AudioSourceId source, const AudioClip& clip, bool loop) = 0;
  /// Stops the source's clip and its one-shots.
  virtual void Stop(AudioSourceId source) = 0;
  /// Holds the source's clip and one-shots where they are, until `UnPause`.
  virtual void Pause(AudioSourceId source) = 0;
  virtual void UnPause(AudioSourceId source) = 0;
  /// Plays `clip` once on top of whatever the source plays, at the source's volume × `volumeScale`.
  virtual void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volumeScale) = 0;
  /// 0 to 1.
  virtual void SetVolume(AudioSourceId source, float volume) = 0;
  virtual void SetMute(AudioSourceId source, bool mute) = 0;
  /// Changes whether the source's clip loops, also while it plays.
  virtual void SetLoop(AudioSourceId source, bool loop) = 0;
  /// True while the source's clip or one of its one-shots plays (a paused source is not playing).
  virtual bool IsPlaying(AudioSourceId source) const = 0;
  /// The source is gone: stops it and forgets it.
  virtual void Release(AudioSourceId source) = 0;
  /// Gets the clip ready to play without a hitch (decodes a short clip; opens a streamed one).
  /// Called when content loads a clip; playing a clip that was never preloaded works too.
  virtual void Preload(const AudioClip&) {}

  /// The listener's volume, 0 to 1, over every source.
  virtual void SetMasterVolume(float volume) = 0;
  /// Holds or resumes every source at once.
  virtual void SetPaused(bool paused) = 0;
  /// Once per frame, in the loop's input phase: `deltaTime` is the real seconds since the
  /// previous frame (a sound card plays in real time, whatever `timeScale` says).
  virtual void Update(float deltaTime) = 0;
};

}  // namespace roll
