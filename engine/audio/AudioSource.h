#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace roll {

template <class T>
class TypeBuilder;

/// Plays clips on its object: one clip of its own (`Play`, `Stop`, `Pause`) and one-shots on
/// top of it. With `playOnAwake` it starts its clip each time it is enabled; disabling it, or
/// deactivating its object, stops everything it plays. Playing needs an enabled source on an
/// active object.
///
/// Content fields: "clip", "volume", "loop", "mute", "playOnAwake".
class AudioSource : public Component {
public:
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  /// A new clip stops the one playing; `Play` starts it.
  void SetClip(AudioClip* clip);
  /// 0 to 1 (values outside are clamped); also scales the one-shots.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// A muted source goes on playing, silently.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Plays the clip from its start (restarting it if it plays). Nothing without a clip.
  void Play();
  /// Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever plays, at `volume() × volumeScale`.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);
  /// The clip or a one-shot plays (false while paused).
  bool isPlaying() const;
  /// The source's handle at the backend; 0 until it first plays.
  AudioSourceId sourceId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

private:
  /// The backend handle, made on first use with the volume and mute handed over.
  AudioSourceId Id();
  bool CanPlay(const char* what) const;

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  AudioSourceId id_ = 0;
};

}  // namespace roll
