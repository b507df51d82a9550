#include "game/Racers/BotMechanic.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"

#include <algorithm>

using namespace roll;

namespace {

constexpr float kWallEndMargin = 3.0f;
constexpr float kWallEndProbeDepth = 20.0f;

}  // namespace

void BotMechanic::Awake() {
  inputTimer = Random::Range(minInputTime, maxInputTime);
  sidePriority = Random::Range(0, 2) == 0 ? SidePriorityType::left : SidePriorityType::right;
}

void BotMechanic::OnEnable() { StartRoutine(BotInputRoutine()); }

void BotMechanic::OnDisable() { StopAllRoutines(); }

void BotMechanic::OnDestroy() { StopAllRoutines(); }

void BotMechanic::SetBotInput(bool isActive) {
  if (isActive)
    StartRoutine(BotInputRoutine());
  else
    StopAllRoutines();
}

void BotMechanic::SetInputTimes(float min, float max) {
  const float span = maxInputTime - minInputTime;
  const float share = span > 0 ? Mathf::Clamp01((inputTimer - minInputTime) / span) : 0.5f;
  minInputTime = min;
  maxInputTime = max;
  inputTimer = min + (max - min) * share;
}

// The relative input is made at each decision, in the routine: a frame step would see the
// gyroscope rolled by however many physics steps the frame rate put since the last frame.
void BotMechanic::HandleInputs() {}

void BotMechanic::Move() { SpeedLimit(); }

void BotMechanic::DrawDebug() {
  GameMechanic::DrawDebug();
  const std::size_t n = obstacleSensors.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Transform* s = obstacleSensors[i].get();
    bool blocked = i * 2 + 1 < n ? leftObstacle : (i * 2 + 1 > n ? rightObstacle : leftObstacle || rightObstacle);
    DebugDraw::Line(s->position(), s->position() + s->forward() * obstacleSensorDistance,
                    blocked ? Color::red() : Color::yellow());
  }
  auto rays = [this](const std::vector<Ref<Transform>>& group, bool gap) {
    for (const auto& ref : group) {
      const Transform* s = ref.get();
      DebugDraw::Line(s->position(), s->position() + s->forward() * groundSensorDistance,
                      gap ? Color::magenta() : Color::cyan());
    }
  };
  rays(leftGroundSensors, leftGap);
  rays(frontGroundSensors, frontGap);
  rays(rightGroundSensors, rightGap);
}

Routine BotMechanic::BotInputRoutine() {
  // The rhythm is kept in physics steps, never in frames, so a bot drives the same at any frame
  // rate: a cycle runs after a physics step, with the bodies where that step left them and the
  // gyroscope turned by that one step's roll (it stands upright again before every step). The
  // first cycle runs as the bot is enabled, from wherever the gyroscope stands: it is levelled.
  Gyro();
  for (;;) {
    ObstacleSensorController();
    GroundSensorController();
    // Pushes with the relative input of the previous decision: a decision acts one cycle later.
    ApplyPush();
    DecideInputs();
    CalculateRelativeInput(gyroscope.get());
    co_await FixedSeconds(inputTimer);
  }
}

void BotMechanic::ObstacleSensorController() {
  const int n = static_cast<int>(obstacleSensors.size());
  const int h = n / 2;
  // The rays are cast together, before any wall-end probe: a probe changes only which side a
  // hit counts on, never what the rays see.
  CastGroup(obstacleSensors, obstacleSensorDistance, obstacleMask);
  wallEnds_.clear();
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    const RaycastHit& hit = sensorHits_[static_cast<std::size_t>(i)];
    if (!hit.collider) continue;
    // The collider's own transform: on a compound obstacle (an arm on a pivot) the body's
    // transform is the pivot, and a probe from there would look inside the obstacle.
    FindWallEnd(hit.collider->transform());
    // The middle sensor counts on the side of the current priority; the bot passes the
    // obstacle on the other side.
    if (sidePriority == SidePriorityType::right)
      sum += i < h ? -1 : 1;
    else
      sum += i <= h ? -1 : 1;
  }
  wallEnds_.clear();  // the world moves on before the next pass
  rightObstacle = sum > 0;
  leftObstacle = sum < 0;
}

void BotMechanic::CastGroup(const std::vector<Ref<Transform>>& sensors, float distance, LayerMask mask) {
  sensorRays_.clear();
  for (const auto& ref : sensors) {
    const Transform* sensor = ref.get();
    sensorRays_.push_back({sensor->position(), sensor->forward(), distance});
  }
  sensorHits_.resize(sensorRays_.size());
  Physics::RaycastBatch(sensorRays_, sensorHits_, mask);
}

void BotMechanic::FindWallEnd(const Transform* obstacle) {
  if (!obstacle) return;
  const float d = sidePriority == SidePriorityType::left ? 1.0f : -1.0f;
  // Several rays of one pass often hit the same obstacle; each of its two ends is probed once.
  bool ground = false;
  auto known = std::find_if(wallEnds_.begin(), wallEnds_.end(),
                            [&](const WallEnd& w) { return w.obstacle == obstacle && w.side == d; });
  if (known != wallEnds_.end()) {
    ground = known->ground;
  } else {
    Vector3 probe = obstacle->position() + obstacle->right() * (d * (obstacle->localScale().x / 2 + kWallEndMargin));
    RaycastHit hit;
    ground = Physics::Raycast(probe, Vector3::down(), hit, kWallEndProbeDepth, groundMask);
    wallEnds_.push_back({obstacle, d, ground});
  }
  if (!ground) sidePriority = sidePriority == SidePriorityType::left ? SidePriorityType::right : SidePriorityType::left;
}

void BotMechanic::GroundSensorController() {
  rightGap = GapChecker(rightGroundSensors);
  leftGap = GapChecker(leftGroundSensors);
  frontGap = GapChecker(frontGroundSensors);
}

bool BotMechanic::GapChecker(const std::vector<Ref<Transform>>& sensorGroup) {
  CastGroup(sensorGroup, groundSensorDistance, groundMask);
  std::size_t hits = 0;
  for (const RaycastHit& hit : sensorHits_)
    if (hit.collider) ++hits;
  return hits != sensorHits_.size();
}

void BotMechanic::DecideInputs() {
  float y = 1;
  if (frontGap)
    y = -1;
  else if (leftObstacle || rightObstacle)
    y = -0.2f;

  // A gap on exactly one side overrides any obstacle; otherwise an obstacle steers gently to
  // the other side.
  float x = 0;
  if (leftGap != rightGap)
    x = leftGap ? 2.0f : -2.0f;
  else if (leftObstacle)
    x = 0.8f;
  else if (rightObstacle)
    x = -0.8f;

  horizontalInput = x * swipeSensevity;
  verticalInput = y * swipeSensevity;

  if (sidePriority == SidePriorityType::left && leftObstacle && rightGap)
    sidePriority = SidePriorityType::right;
  else if (sidePriority == SidePriorityType::right && rightObstacle && leftGap)
    sidePriority = SidePriorityType::left;
}

// clang-format off
void BotMechanic::Reflect(TypeBuilder<BotMechanic>& t) {
  t.Field("obstacleSensors", &BotMechanic::obstacleSensors).Required()
      .Field("obstacleMask", &BotMechanic::obstacleMask)
      .Field("obstacleSensorDistance", &BotMechanic::obstacleSensorDistance).Min(0)
      .Field("leftGroundSensors", &BotMechanic::leftGroundSensors).Required()
      .Field("frontGroundSensors", &BotMechanic::frontGroundSensors).Required()
      .Field("rightGroundSensors", &BotMechanic::rightGroundSensors).Required()
      .Field("groundMask", &BotMechanic::groundMask)
      .Field("groundSensorDistance", &BotMechanic::groundSensorDistance).Min(0)
      .Field("minInputTime", &BotMechanic::minInputTime).Min(0)
      .Field("maxInputTime", &BotMechanic::maxInputTime).Min(0)
      .Field("swipeSensevity", &BotMechanic::swipeSensevity).Min(0)
      .Check([](const BotMechanic& b, std::string& reason) {
        if (b.minInputTime <= b.maxInputTime) return true;
        reason = "minInputTime is above maxInputTime";
        return false;
      })
      .Operation("SetBotInput", &BotMechanic::SetBotInput);
}
// clang-format on

ROLL_COMPONENT(BotMechanic, GameMechanic)
