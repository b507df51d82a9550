#pragma once

#include "game/Audio/AmbianceMusic.h"
#include "game/Core/StaticInstance.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace AmbianceMusicSystem {

/// The background music of the whole run: one looping audio source on the controller's own
/// object and a list of named clips. Lives in the boot scene and survives every scene load, so
/// the music goes on without a break. Volume ramps run in unscaled time: they proceed while
/// the game is paused (time scale 0).
class AmbianceMusicController : public Utility::PersistentSingleton<AmbianceMusicController> {
public:
  /// The clip started at creation; empty or unknown leaves the game silent until a change.
  std::string firstClipName;
  std::vector<AmbianceMusic> ambianceMusics;

  void Awake() override;

  /// Swaps to the named clip at once and plays it from its start; an unknown name does nothing.
  void ChangeClip(std::string clipName);
  /// Fades out over `changeTime` seconds, swaps to the named clip, fades in over `changeTime`.
  /// The latest change wins: one begun while another has not swapped yet replaces it, and a
  /// change back to the clip still playing only fades the volume up again.
  void ChangeClipSmootly(std::string clipName, float changeTime);
  roll::Routine ChangeClipSmootlyRoutine(std::string clipName, float changeTime);
  /// Ramps the volume to 0 over `desiredTime` unscaled seconds.
  void DecreaseVolumeSlowly(float desiredTime);
  /// Ramps the volume to `DefaultVolume()` over `desiredTime` unscaled seconds.
  void IncreaseVolumeSlowly(float desiredTime);
  /// Sets the source's volume and the level fade-ins return to.
  void SetVolume(float volume);
  /// Mutes without stopping: the music runs on silently and is heard again where it has got to.
  void MuteSwitch(bool mute);
  /// Enables or disables the audio source; enabling starts the current clip from its start.
  void SetAudioSource(bool isOpen);

  float DefaultVolume() const { return defaultVolume; }
  bool RoutineWorking() const { return routineWorking; }
  roll::AudioSource* Source() const { return audioSource.get(); }
  /// The clip of that name, or null.
  roll::AudioClip* ClipNamed(const std::string& clipName) const;
  /// The clip that will be playing once the smooth change under way has swapped: its target,
  /// or the current clip when no change is waiting to swap.
  roll::AudioClip* ClipAfterChanges() const;

  static void Reflect(roll::TypeBuilder<AmbianceMusicController>& t);

private:
  void InitializeAudioSource();
  roll::Routine ChangeVolumeSlowlyRoutine(float desiredTime, float desiredVolume);
  /// Stops the last fade-out and fade-in when a ramp runs; a stopped ramp leaves the volume as it was.
  void StopRamps();
  /// Stops a smooth change that has not swapped yet; true when there was one.
  bool StopSmoothChange();

  std::unordered_map<std::string, roll::Ref<roll::AudioClip>> ambianceMusicsDictionary;
  roll::Ref<roll::AudioSource> audioSource;
  float defaultVolume = 1;
  roll::RoutineHandle decreaseVolumeSlowlyRoutine;
  roll::RoutineHandle increaseVolumeSlowlyRoutine;
  bool routineWorking = false;
  roll::RoutineHandle smoothChangeRoutine;
  /// The target of the smooth change under way until it swaps; null otherwise.
  roll::Ref<roll::AudioClip> pendingClip;
};

}  // namespace AmbianceMusicSystem
