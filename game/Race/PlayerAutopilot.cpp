#include "game/Race/PlayerAutopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

using namespace roll;

namespace {

constexpr double kStrokeStepSeconds = 1.0 / 30.0;

}  // namespace

void PlayerAutopilot::Awake() {
  AutopilotRig::Awake();
  // Swipes steer only a racer that reads them.
  if (driven) driven->mobile = true;
}

void PlayerAutopilot::OnEnable() { StartRoutine(AutopilotRoutine()); }

void PlayerAutopilot::OnDisable() { StopAllRoutines(); }

Routine PlayerAutopilot::AutopilotRoutine() {
  co_await Until([this] { return !driven || driven->isActiveAndEnabled(); });
  // Like a bot, it keeps its rhythm in physics steps, so it drives the same at any frame rate.
  while (driven && driven->FinishRacePosition() == -1) {
    brain->Sense();
    const Vector2 decision = brain->Decide();
    Swipe(decision.x, decision.y);
    co_await FixedSeconds(brain->Interval());
  }
}

void PlayerAutopilot::Swipe(float x, float y) {
  auto* script = dynamic_cast<ScriptedInputSource*>(Input::source());
  Camera* camera = Camera::main();
  if (!script || !camera) return;
  const Transform* view = camera->transform();
  Vector3 right = view->right();
  Vector3 forward = view->forward();
  right = Vector3(right.x, 0, right.z).normalized();
  forward = Vector3(forward.x, 0, forward.z).normalized();
  const Vector3 want(x, 0, y);
  const float across = Vector3::Dot(want, right);
  const float along = Vector3::Dot(want, forward);
  // A stroke always flags both axes, so a push straight along one axis is made of strokes that
  // alternate on the other.
  constexpr float kStraight = 0.05f;
  alternate = !alternate;
  const float sx = across > kStraight ? 1.0f : (across < -kStraight ? -1.0f : (alternate ? 1.0f : -1.0f));
  const float sy = along > kStraight ? 1.0f : (along < -kStraight ? -1.0f : (alternate ? 1.0f : -1.0f));

  // The finger goes down about 1/30 s after the decision and moves 1/30 s later, however short
  // the frames are: a frame each at 30 fps, the longest frames the game plays at, so the push
  // lands as late at 240 fps as at 30.
  const float frameTime = Time::unscaledDeltaTime();
  const std::int64_t gap = frameTime > 0 ? std::max<std::int64_t>(1, std::llround(kStrokeStepSeconds / frameTime)) : 1;
  const std::int64_t frame = Time::frameCount();
  const Vector2 from(200, 300);
  const Vector2 to = from + Vector2(sx * swipeLength, sy * swipeLength);
  script->Press(frame + gap, from);
  script->Move(frame + 2 * gap, to);
  script->Release(frame + 2 * gap + 1, to);
  ++swipes;
}

// clang-format off
void PlayerAutopilot::Reflect(TypeBuilder<PlayerAutopilot>& t) {
  t.Field("swipeLength", &PlayerAutopilot::swipeLength).Min(126);
}
// clang-format on

ROLL_COMPONENT(PlayerAutopilot, AutopilotRig)
