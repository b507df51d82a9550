#pragma once

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A whole race kept so that it can be played again exactly: what the race was started from
/// (the build, the seed, the level and its world, the frame rate) and everything the player
/// did in it, frame by frame from the loading of the race scene — each push (the world-space
/// direction the press gave), the opening skipped, the game held still — and the result it
/// came to.
///
/// A replay file is the `Encode` of one: a few bytes of header, about 20 bytes a push, a
/// version and a checksum.
class RaceReplay {
public:
  static constexpr int kVersion = 1;
  /// Limits a file may claim: more than any race of the longest time limit can hold.
  static constexpr std::size_t kMaxPushes = 1000000;
  static constexpr std::size_t kMaxRacers = 1000;
  static constexpr std::size_t kMaxText = 256;

  struct Push {
    /// Frames since the race scene was loaded (1 = its first frame).
    std::int64_t frame = 0;
    roll::Vector3 direction;
  };
  struct TimeScale {
    std::int64_t frame = 0;
    float scale = 1;
  };
  /// One line of the result, in ranking order.
  struct Racer {
    bool isPlayer = false;
    int position = 0;
    std::optional<float> time;
    bool operator==(const Racer&) const = default;
  };

  /// Names the build that recorded it: a race replays the same only on the same build.
  std::string buildId;
  std::uint32_t seed = 0;
  /// The 0-based level raced and its 1-based world; the world's key and content hash.
  int level = 0;
  int world = 0;
  std::string worldKey;
  std::uint64_t worldHash = 0;
  /// The game's clock when the race scene was loaded (a race begun after the menus starts later
  /// than a race begun at launch).
  roll::Time::State clock;
  /// Frames per second of game time, and the seconds after the start when the race was called.
  int fps = 60;
  float timeLimit = 180;
  bool tutorialFinished = true;
  /// Content path of the autopilot rig that drove the player (`--race`); empty for a race played
  /// by hand. A replay builds the same rig, which senses and decides as it did (its decisions
  /// draw random numbers) while the recording steers.
  std::string autopilot;
  /// The frame in which the opening flight was skipped; -1 when it played to its end.
  std::int64_t skipFrame = -1;
  /// The push the start gave to a press kept from just before it; empty for none.
  std::optional<roll::Vector3> startPush;
  std::vector<Push> pushes;
  /// The game's time scale from each of these frames on (1 before the first).
  std::vector<TimeScale> timeScales;
  /// Frames from the loading of the race scene to the end of the race.
  std::int64_t frames = 0;
  std::vector<Racer> result;

  std::string Encode() const;
  /// Reads what `Encode` wrote. Anything else (another version, a damaged or cut file, counts
  /// out of range) gives empty, with the reason in `error`.
  static std::optional<RaceReplay> Decode(std::string_view bytes, std::string* error = nullptr);
};
