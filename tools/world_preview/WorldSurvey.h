#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

#include <map>
#include <string>
#include <vector>

/// What a world placed in the scene holds, read from its objects: the racing line through its
/// checkpoints, the spawn points, the kill volumes and the obstacles. Obstacles are counted by
/// the component that makes them move or act; what turns or moves a carrying platform counts as
/// part of the platform.
struct WorldSurvey {
  struct Volume {
    roll::Vector3 center;
    roll::Vector3 extents;  ///< half sizes of the world-space box
  };

  std::vector<roll::Vector3> spawnPoints;
  /// The checkpoints' trigger boxes in track order.
  std::vector<Volume> checkpoints;
  std::vector<Volume> killVolumes;
  std::vector<Volume> finishLines;
  /// The middle of the spawn points, then each checkpoint, then the final line.
  std::vector<roll::Vector3> racingLine;
  /// Box round everything drawn that belongs to the course (not the scenery, the kill
  /// volumes or the opening flight).
  roll::Bounds course;
  bool hasCourse = false;
  /// Lowest and highest top of a ground surface (layer "Ground").
  float groundLow = 0;
  float groundHigh = 0;
  bool hasGround = false;
  std::map<std::string, int> obstacles;

  /// Length of the racing line, metres.
  float Length() const;
  /// The figures as JSON text: length, height range, counts.
  std::string ToJson(const std::string& world) const;

  /// Reads a world placed at `root`; a world without a `RaceTrack` on its root is a content
  /// error of `file`.
  static WorldSurvey Of(roll::GameObject& root, const std::string& file);
};
