#pragma once

#include "game/Racers/GameMechanic.h"

#include "engine/physics/Physics.h"

#include <vector>

enum class SidePriorityType { left = 0, right = 1 };

/// The computer driver. At a fixed rhythm, random per bot, it reads its ray sensors, decides
/// on a steering direction from a small rule table and gives its body one push. Steering is
/// relative to the gyroscope, which stands at the identity rotation after every frame, so a
/// bot steers on world axes: vertical input along +z (down the track), horizontal along +x.
class BotMechanic : public GameMechanic {
public:
  /// Obstacle rays, ordered from the bot's left (index 0) to its right; each runs from the
  /// transform's position along its forward axis.
  std::vector<roll::Ref<roll::Transform>> obstacleSensors;
  roll::LayerMask obstacleMask;
  float obstacleSensorDistance = 0;
  std::vector<roll::Ref<roll::Transform>> leftGroundSensors;
  std::vector<roll::Ref<roll::Transform>> frontGroundSensors;
  std::vector<roll::Ref<roll::Transform>> rightGroundSensors;
  /// Ground for the ground rays and for the wall-end probe.
  roll::LayerMask groundMask;
  float groundSensorDistance = 0;
  /// Bounds of the decision interval, in seconds of scaled game time.
  float minInputTime = 0.1f;
  float maxInputTime = 0.5f;
  /// Factor on both inputs; only its sign changes the push.
  float swipeSensevity = 1.2f;

  /// True starts another input routine (beside any running one); false stops all of them.
  void SetBotInput(bool isActive);
  /// New bounds of the decision interval; the current interval keeps its place between them
  /// (its share of the way from the old minimum to the old maximum).
  void SetInputTimes(float min, float max);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(roll::TypeBuilder<BotMechanic>& t);

protected:
  void HandleInputs() override;
  void Move() override;
  /// Adds the sensor rays: obstacle rays yellow (red on the side seen blocked), ground rays
  /// cyan (magenta for a group that sees a gap).
  void DrawDebug() override;

  /// Sense, wait to the end of the frame, decide, push, wait `inputTimer`; forever.
  roll::Routine BotInputRoutine();
  void ObstacleSensorController();
  /// Switches `sidePriority` when no ground lies 3 units beyond the obstacle's end on the
  /// side the bot would pass.
  void FindWallEnd(const roll::Transform* obstacle);
  void GroundSensorController();
  /// True when at least one ray of the group finds no ground; an empty group never does.
  bool GapChecker(const std::vector<roll::Ref<roll::Transform>>& sensorGroup);
  /// Sets both inputs from the sensor flags, then revises the side preference.
  void DecideInputs();

  bool leftObstacle = false;
  bool rightObstacle = false;
  bool leftGap = false;
  bool frontGap = false;
  bool rightGap = false;
  SidePriorityType sidePriority = SidePriorityType::left;
  float inputTimer = 0;

private:
  /// Casts the rays of one sensor group together; `sensorHits_[i]` is sensor i's hit (a null
  /// collider for a miss). Every sensor is there: the loader refuses an empty entry.
  void CastGroup(const std::vector<roll::Ref<roll::Transform>>& sensors, float distance, roll::LayerMask mask);

  std::vector<roll::RaycastCommand> sensorRays_;
  std::vector<roll::RaycastHit> sensorHits_;
  /// The wall-end probes of the current obstacle pass: whether ground lies beyond the end of
  /// `obstacle` on `side` (+1 its right, -1 its left).
  struct WallEnd {
    const roll::Transform* obstacle;
    float side;
    bool ground;
  };
  std::vector<WallEnd> wallEnds_;
};
