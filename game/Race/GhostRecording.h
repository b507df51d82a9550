#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One recorded pose of a racer's ball.
struct GhostPose {
  roll::Vector3 position;
  roll::Quaternion rotation = roll::Quaternion::identity();
};

/// The player's best run of one world: the ball's poses at a steady rate from the race start to
/// the finish, the time at each checkpoint, the finishing time and the skin worn.
///
/// Kept in the store as text: `Encode` packs the poses (positions to 1/256 unit as deltas,
/// rotations to about a tenth of a degree), adds a version and a checksum, and writes the bytes
/// in base64. A 90 s run at 25 poses a second takes about 20 KB.
class GhostRecording {
public:
  static constexpr int kVersion = 1;
  /// The most poses a recording may hold: an hour at 50 a second.
  static constexpr std::size_t kMaxPoses = 180000;
  static constexpr std::size_t kMaxCheckpoints = 4096;
  static constexpr std::size_t kMaxSkinName = 256;

  /// Hash of the world's content when the run was recorded: another hash means the course has
  /// changed and the run no longer fits it.
  std::uint64_t worldHash = 0;
  /// Name of the player skin worn in the run.
  std::string skinName;
  /// Seconds from the race start to the finish.
  float finishTime = 0;
  /// Race seconds of pose 0 and between poses.
  float firstPoseTime = 0;
  float poseInterval = 0.04f;
  /// Race seconds at which each checkpoint (by id) was first reached; negative for one the run
  /// never reached.
  std::vector<float> checkpointTimes;
  std::vector<GhostPose> poses;

  /// The pose at `raceTime` seconds after the start, between the two nearest poses (the first
  /// before it, the last after it). Needs at least one pose.
  GhostPose PoseAt(float raceTime) const;
  /// Race seconds of the last pose.
  float LastPoseTime() const;
  /// The checkpoint time of `id`, or empty when the run did not reach it.
  std::optional<float> CheckpointTime(int id) const;

  std::string Encode() const;
  /// Reads what `Encode` wrote. Anything else (another version, a damaged or cut text, values
  /// out of range) gives empty, with the reason in `error`.
  static std::optional<GhostRecording> Decode(std::string_view text, std::string* error = nullptr);
};

/// 64-bit FNV-1a of `bytes`: the content hash the recordings name.
std::uint64_t ContentHash(std::string_view bytes);
