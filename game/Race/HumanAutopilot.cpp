#include "game/Race/HumanAutopilot.h"

#include "game/Obstacles/Mover.h"
#include "game/Race/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

using namespace roll;

namespace {

constexpr int kWays = 8;
// Moments within this much of each other are the same physics step.
constexpr double kSameMoment = 1e-6;
// The lanes looked over when held up: every kLaneSpacing units up to kLaneSteps to each side.
constexpr float kLaneSpacing = 0.5f;
constexpr int kLaneSteps = 12;
// Ground this far below a lane's start makes it a lane.
constexpr float kLaneGroundDepth = 2;
// A lane further out is taken only when its free run is longer by this much.
constexpr float kClearerBy = 0.5f;
// Half the ball's width, a little less so that the ball's own ground is never in the way.
constexpr float kBallRoom = 0.45f;
// A wanted way this close to straight down the track is straight. Sideways motion more than
// kDrift units a second off the pace wanted is steered against.
constexpr float kStraight = 0.1f;
constexpr float kDrift = 1.5f;
// A dodge as the rules make one: gently to the side, easing off down the track.
constexpr float kDodge = 0.8f;
constexpr float kDodgeBack = -0.2f;
// Steering across to a lane, the ball should move sideways at kAcrossPace units a second for
// each unit still to go, at most kMostAcross.
constexpr float kAcrossPace = 2;
constexpr float kMostAcross = 3;
// Within this much of the lane across the track, the ball is in it.
constexpr float kInLane = 0.6f;

struct Keys {
  KeyCode across;  // None, A or D
  KeyCode along;   // None, W or S
};

constexpr Keys kKeysOf[kWays] = {
    {KeyCode::None, KeyCode::W}, {KeyCode::D, KeyCode::W}, {KeyCode::D, KeyCode::None}, {KeyCode::D, KeyCode::S},
    {KeyCode::None, KeyCode::S}, {KeyCode::A, KeyCode::S}, {KeyCode::A, KeyCode::None}, {KeyCode::A, KeyCode::W},
};

}  // namespace

void HumanAutopilot::Awake() {
  AutopilotRig::Awake();
  random.seed(Random::NextUInt());
  // A person at a desktop steers by the keys.
  if (driven) driven->mobile = false;
}

void HumanAutopilot::OnEnable() { StartRoutine(DriveRoutine()); }

void HumanAutopilot::OnDisable() { StopAllRoutines(); }

Routine HumanAutopilot::DriveRoutine() {
  co_await Until([this] { return !driven || driven->isActiveAndEnabled(); });
  // Decisions fall on physics steps, like a bot's rhythm, so the driver sees the same track at
  // the same moments at any frame rate.
  const Respawn* respawn = driven ? driven->GetComponent<Respawn>() : nullptr;
  int respawns = respawn ? respawn->RespawnCount() : 0;
  furthest = driven ? driven->transform()->position().z : 0;
  furthestAt = Time::fixedTimeAsDouble();
  double goForItUntil = 0;
  while (driven && driven->FinishRacePosition() == -1) {
    // The track runs along +z, as the bot's rules take it. Sent back to a checkpoint, the
    // driver counts from there.
    const float along = driven->transform()->position().z;
    const int respawned = respawn ? respawn->RespawnCount() : 0;
    if (along > furthest + 1 || respawned != respawns) {
      respawns = respawned;
      furthest = along;
      furthestAt = Time::fixedTimeAsDouble();
    } else if (Time::fixedTimeAsDouble() - furthestAt >= retryAfter) {
      brain->SwitchSide();
      furthestAt = Time::fixedTimeAsDouble();
      goForItUntil = furthestAt + goForItTime;
      laneX = driven->transform()->position().x + ClearestLane();
    }
    brain->Sense();
    Vector2 want = brain->Decide();
    // Held up by something that never clears (domes that throw the ball back, a sweeper always in
    // view), a person stops trusting the reflexes: it steers over to the clearest way it sees and
    // rolls straight on.
    // The rules can miss an obstacle dead ahead (their rays' hits cancel out when it sits just
    // off the middle); a person sees something that stands there, a dome say, and dodges to the
    // side the ball is already on. What moves (an arm, a door) it times instead.
    RaycastHit ahead;
    if (std::abs(want.x) < kStraight && want.y > 0 &&
        Physics::SphereCast(driven->transform()->position(), kBallRoom, Vector3::forward(), ahead,
                            brain->obstacleSensorDistance, brain->obstacleMask) &&
        !ahead.rigidbody && !ahead.transform->GetComponentInParent<Mover>()) {
      const float side = driven->transform()->position().x - ahead.point.x;
      want = Vector2(side >= 0 ? kDodge : -kDodge, kDodgeBack);
    }
    const float drift = driven->myBody->velocity().x;
    if (Time::fixedTimeAsDouble() < goForItUntil) {
      // Across at a pace that eases off near the lane, then on down it.
      const float across = laneX - driven->transform()->position().x;
      want = Vector2(SteerAcross(across, drift), std::abs(across) > kInLane ? 0.0f : 1.0f);
    } else if (std::abs(want.x) < kStraight && want.y > 0) {
      // A person sees the ball drift sideways when it should run straight, and steers against it.
      want.x = SteerAcross(0, drift);
    }
    ++decisions;
    Direction way;
    if (SeenWay(want.x, want.y, way)) Press({Time::fixedTimeAsDouble(), way});
    co_await FixedSeconds(brain->Interval());
  }
}

float HumanAutopilot::SteerAcross(float across, float drift) {
  const float pace = std::clamp(across * kAcrossPace, -kMostAcross, kMostAcross);
  const float off = pace - drift;
  if (std::abs(off) <= kDrift) return 0;
  return off > 0 ? 1.0f : -1.0f;
}

LayerMask HumanAutopilot::Blocking() const {
  return LayerMask{brain->obstacleMask.value | LayerMask::GetMask("Wall").value};
}

float HumanAutopilot::ClearestLane() const {
  const Vector3 at = driven->transform()->position();
  const LayerMask blocking = Blocking();
  float best = 0;
  float bestRun = -1;
  for (int i = 0; i <= 2 * kLaneSteps; ++i) {
    // Nearest lanes first, so that a tie keeps the one closest to the ball.
    const int step = (i + 1) / 2 * (i % 2 == 1 ? 1 : -1);
    const float offset = static_cast<float>(step) * kLaneSpacing;
    const Vector3 from = at + Vector3(offset, 0, 0);
    // A lane the ball can reach: ground under it, room for the ball, nothing in the way across.
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3::down(), kLaneGroundDepth, brain->groundMask)) continue;
    if (Physics::CheckSphere(from, kBallRoom, blocking)) continue;
    if (step != 0 &&
        Physics::SphereCast(at, kBallRoom, Vector3(offset > 0 ? 1.0f : -1.0f, 0, 0), hit, std::abs(offset), blocking))
      continue;
    // The free run is swept with the ball's width, so a gap narrower than the ball is no lane.
    const float run = Physics::SphereCast(from, kBallRoom, Vector3::forward(), hit, laneLookAhead, blocking)
                          ? hit.distance
                          : laneLookAhead;
    if (run > bestRun + kClearerBy) {
      bestRun = run;
      best = offset;
    }
  }
  return best;
}

bool HumanAutopilot::SeenWay(float x, float y, Direction& way) const {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const Transform* view = camera->transform();
  const Vector3 right = Vector3(view->right().x, 0, view->right().z).normalized();
  const Vector3 forward = Vector3(view->forward().x, 0, view->forward().z).normalized();
  const Vector3 want(x, 0, y);
  const float across = Vector3::Dot(want, right);
  const float along = Vector3::Dot(want, forward);
  if (across == 0 && along == 0) return false;
  // The nearest of the eight ways, clockwise from up the screen.
  constexpr float kEighth = 3.14159265f / 4;
  const int sector = static_cast<int>(std::lround(std::atan2(across, along) / kEighth));
  way = static_cast<Direction>(((sector % kWays) + kWays) % kWays);
  return true;
}

void HumanAutopilot::Press(const Decision& decision) {
  auto* script = dynamic_cast<ScriptedInputSource*>(Input::source());
  if (!script) return;
  // The keys go down in the first frame that ends `reactionTime` after the decision or later;
  // frames ahead are counted at the current frame's length, so a frame is the most it can be late.
  const double now = Time::timeAsDouble();
  const double frameLength = Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : Time::fixedDeltaTime();
  const double due = decision.at + reactionTime;
  const std::int64_t ahead =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((due - now) / frameLength - kSameMoment)));
  const double tapAt = now + static_cast<double>(ahead) * frameLength;

  // The hand is busy while it has made `pressesPerSecond` taps within the second before, and it
  // taps once a frame at most: the decision is then let go.
  if (!tapTimes.empty() && tapTimes.back() >= tapAt - kSameMoment) return;
  while (!tapTimes.empty() && tapTimes.front() <= tapAt - 1 + kSameMoment) tapTimes.pop_front();
  if (static_cast<int>(tapTimes.size()) >= pressesPerSecond) return;
  tapTimes.push_back(tapAt);

  Direction way = decision.way;
  // The chance is drawn for every tap, so the wrong ones are a steady share of them.
  const float chance = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
  if (chance < mistakeRate) way = static_cast<Direction>((way + 1 + static_cast<int>(random() % (kWays - 1))) % kWays);

  // A tap: the keys come up one frame after they went down, before any next tap.
  const std::int64_t frame = Time::frameCount() + ahead;
  for (KeyCode key : {kKeysOf[way].across, kKeysOf[way].along}) {
    if (key == KeyCode::None) continue;
    script->KeyDown(frame, key);
    script->KeyUp(frame + 1, key);
  }
  taps.push_back({decision.at, frame, decision.way, way});
}

// clang-format off
void HumanAutopilot::Reflect(TypeBuilder<HumanAutopilot>& t) {
  t.Field("reactionTime", &HumanAutopilot::reactionTime).Min(0)
      .Field("pressesPerSecond", &HumanAutopilot::pressesPerSecond).Min(1)
      .Field("mistakeRate", &HumanAutopilot::mistakeRate).Range(0, 1)
      .Field("retryAfter", &HumanAutopilot::retryAfter).Positive()
      .Field("goForItTime", &HumanAutopilot::goForItTime).Min(0)
      .Field("laneLookAhead", &HumanAutopilot::laneLookAhead).Positive();
}
// clang-format on

ROLL_COMPONENT(HumanAutopilot, AutopilotRig)
