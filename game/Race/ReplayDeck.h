#pragma once

#include "game/Race/RaceReplay.h"

#include "engine/math/Vector3.h"

#include <functional>
#include <optional>
#include <vector>

class LevelsSO;
class RaceManager;

/// Records races or plays one back, for the whole run. Off (the default) it does nothing at
/// all. The race tells it what happens through the hooks below; in a replay the same hooks hand
/// the race what the recording holds instead of what the player does.
///
/// A recording or a replay needs fixed frames (each frame the same game time), so that a frame
/// of the recording is a frame of the replay: the frames are counted from the loading of the
/// race scene, and the random generator is seeded again there with the race's seed.
class ReplayDeck {
public:
  enum class Mode { Off, Record, Play };

  /// Records every race from now on, each from a copy of `header` (build, frame rate, time
  /// limit, the seed of the first race; later races draw theirs). `onRaceDone` is given each
  /// race that the player finished, when its scene is left; `--race` runs take the recording
  /// from `Tape` themselves instead.
  static void StartRecording(RaceReplay header, std::function<void(const RaceReplay&)> onRaceDone = {});
  /// Plays `tape` back in the next race, which must be loaded next: the clock is set back to
  /// where it stood when the recorded race was loaded.
  static void StartPlaying(RaceReplay tape);
  static void Stop();

  static Mode mode() { return mode_; }
  static bool Playing() { return mode_ == Mode::Play; }
  /// The recording under way, or the replay played.
  static RaceReplay& Tape() { return tape_; }
  /// Frames since the race scene was loaded: 1 in its first frame.
  static std::int64_t Frame();

  /// The racers of `race` in ranking order, as a result line each.
  static std::vector<RaceReplay::Racer> Standings(const RaceManager& race);

  // Hooks of the race.

  /// The race manager's creation: the frame count starts and the generator is seeded.
  static void RaceLoaded();
  /// The race start: the level raced and its world are known.
  static void RaceStarted(const LevelsSO& levels);
  /// Before each frame the loop runs: the time scale is recorded, or set as it was.
  static void BeforeFrame();
  /// The player's press of this frame gave a push along `direction`.
  static void Pressed(roll::Vector3 direction);
  /// In a replay: the push of this frame, if there was one.
  static std::optional<roll::Vector3> PressNow();
  /// The opening flight was skipped in this frame.
  static void OpeningSkipped();
  /// In a replay: true in the frame in which the opening was skipped.
  static bool SkipOpeningNow();
  /// The start pushed the racer along `direction`, for a press just before it.
  static void StartPushed(roll::Vector3 direction);
  /// In a replay: the start's push, if there was one.
  static std::optional<roll::Vector3> StartPushNow();
  /// The end of a frame of the race: the recording keeps the standings and the frame, which are
  /// the race's end if the scene is left now (by then its racers may be gone).
  static void FrameEnded(const RaceManager& race);
  /// The race scene is being left: a recorded race the player finished is complete.
  static void RaceLeft(RaceManager& race);

private:
  static inline Mode mode_ = Mode::Off;
  static inline RaceReplay header_;
  static inline RaceReplay tape_;
  static inline std::function<void(const RaceReplay&)> onRaceDone_;
  static inline std::int64_t loadFrame_ = 0;
  static inline bool loaded_ = false;
  static inline bool firstRace_ = true;
  static inline std::size_t nextPush_ = 0;
};
