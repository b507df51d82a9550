#pragma once

#include "game/Obstacles/ConveyorBelt.h"
#include "game/Race/CameraFollow.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

/// Tells the player where the way goes. Each frame it takes the stretch of course from the
/// player's checkpoint to the next one (or to the final line after the last), hands its
/// direction to the race camera as the course's forward, stands the beacon on the next
/// checkpoint, and shows the wrong-way cue once the player has been moving away from that
/// checkpoint for longer than `wrongWayDelay`. Being carried back by a belt is not going the
/// wrong way: on a belt that runs away from the checkpoint only the player's own motion counts,
/// and only after a push away from it.
class CourseGuide : public roll::Component {
public:
  /// Keeps its heading near the course's direction; may be left empty.
  roll::Ref<CameraFollow> raceCamera;
  /// Shown while the player goes the wrong way; may be left empty.
  roll::Ref<roll::GameObject> wrongWayCue;
  /// Marks the next checkpoint, so that it is seen from the one before; may be left empty.
  roll::Ref<roll::Transform> beacon;
  /// Seconds of moving away before the cue shows.
  float wrongWayDelay = 1;
  /// World units per second along the course below which motion counts as standing.
  float awaySpeed = 0.3f;

  bool WrongWay() const { return wrongWay; }
  /// The direction of the stretch the player is on, flattened; +z before the race is laid out.
  roll::Vector3 CourseForward() const { return courseForward; }

  void Update() override;

  static void Reflect(roll::TypeBuilder<CourseGuide>& t);

private:
  void Show(bool wrong);
  /// The velocity at which the belts carry `racer`.
  roll::Vector3 CarriedBy(const roll::Transform* racer);

  roll::Vector3 courseForward = roll::Vector3::forward();
  int targetIndex = -1;
  float lastGap = 0;
  float awayTime = 0;
  bool wrongWay = false;
  /// Whether the player's last push went away from the next checkpoint.
  bool lastPushAway = false;
  /// Whether a belt carried the player away from it in the last frame.
  bool carriedBack = false;
  std::vector<roll::Ref<ConveyorBelt>> belts;
  bool beltsFound = false;
};
