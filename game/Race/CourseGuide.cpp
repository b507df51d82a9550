#include "game/Race/CourseGuide.h"

#include "game/Race/RaceManager.h"
#include "game/Race/Respawn.h"

#include "engine/core/Time.h"

#include <algorithm>

using namespace roll;

void CourseGuide::Update() {
  RaceManager* race = RaceManager::instance();
  GameMechanic* player = race ? race->Player() : nullptr;
  if (!player || player->FinishRacePosition() != -1) {
    Show(false);
    if (beacon) beacon->gameObject()->SetActive(false);
    return;
  }
  const auto& checkpoints = race->Checkpoints();
  const auto* respawn = player->GetComponent<Respawn>();
  const Checkpoint* current = respawn ? respawn->CurrentCheckpoint() : nullptr;
  const int next = current ? current->CheckpointID() + 1 : 0;
  const bool toCheckpoint = next >= 0 && next < static_cast<int>(checkpoints.size()) && checkpoints[next];
  if (!toCheckpoint && !race->finalLine) return;
  const Vector3 goal =
      toCheckpoint ? checkpoints[static_cast<std::size_t>(next)]->transform()->position() : race->finalLine->position();
  const Vector3 here = player->transform()->position();
  const Vector3 from = current ? current->transform()->position() : here;
  const Vector3 stretch(goal.x - from.x, 0, goal.z - from.z);
  if (stretch.magnitude() > 1e-3f) courseForward = stretch.normalized();
  if (raceCamera) raceCamera->courseForward = courseForward;

  if (beacon) {
    // The finish has its own gate; the beacon marks checkpoints only.
    beacon->gameObject()->SetActive(toCheckpoint);
    if (toCheckpoint) beacon->SetPosition(goal);
  }

  // The gap left to the goal along the course; growing means going the wrong way.
  const float gap = Vector3::Dot(goal - here, courseForward);
  const float dt = Time::deltaTime();
  // A belt running back carries the player (and pushes one who lets go): the player's own going
  // is what is left of the gap's growth without the carrying, and only after a push away made
  // on the belt.
  const Vector3 carry = race->RaceStarted() ? CarriedBy(player->transform()) : Vector3::zero();
  const float back = std::min(Vector3::Dot(carry, courseForward), 0.0f);
  if (back < 0 && !carriedBack) lastPushAway = false;
  carriedBack = back < 0;
  const Vector3 push = player->RelativeInput();
  if (push != Vector3::zero()) lastPushAway = Vector3::Dot(push, courseForward) < 0;
  const bool ownGoing = !carriedBack || lastPushAway;
  if (!race->RaceStarted() || next != targetIndex || dt <= 0) {
    awayTime = 0;
  } else if (ownGoing && (gap - lastGap) / dt + back > awaySpeed) {
    awayTime += dt;
  } else {
    awayTime = 0;
  }
  targetIndex = next;
  lastGap = gap;
  Show(awayTime > wrongWayDelay);
}

Vector3 CourseGuide::CarriedBy(const Transform* racer) {
  // The belts come with the world, which is in place by the race start.
  if (!beltsFound) {
    beltsFound = true;
    for (ConveyorBelt* belt : FindObjectsOfType<ConveyorBelt>()) belts.emplace_back(belt);
  }
  Vector3 carry;
  for (const auto& belt : belts)
    if (belt && belt->isActiveAndEnabled()) carry += belt->CarryOf(racer);
  return carry;
}

void CourseGuide::Show(bool wrong) {
  wrongWay = wrong;
  if (wrongWayCue && wrongWayCue->activeSelf() != wrong) wrongWayCue->SetActive(wrong);
}

// clang-format off
void CourseGuide::Reflect(TypeBuilder<CourseGuide>& t) {
  t.Field("raceCamera", &CourseGuide::raceCamera)
      .Field("wrongWayCue", &CourseGuide::wrongWayCue)
      .Field("beacon", &CourseGuide::beacon)
      .Field("wrongWayDelay", &CourseGuide::wrongWayDelay).Min(0)
      .Field("awaySpeed", &CourseGuide::awaySpeed).Min(0);
}
// clang-format on

ROLL_COMPONENT(CourseGuide, roll::Component)
