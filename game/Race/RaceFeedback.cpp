#include "game/Race/RaceFeedback.h"

#include "game/Audio/HapticManager.h"
#include "game/Core/KeyBindings.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/ReplayDeck.h"
#include "game/Race/Respawn.h"
#include "game/Racers/PlayerMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

using namespace roll;

void RaceFeedback::OnEnable() { RaceActions::OnStartRace.Subscribe(this, &RaceFeedback::RaceStarted); }

void RaceFeedback::OnDisable() { RaceActions::OnStartRace.Unsubscribe(this, &RaceFeedback::RaceStarted); }

void RaceFeedback::Update() {
  const RaceManager* race = RaceManager::instance();
  if (race && !race->RaceStarted()) {
    KeepEarlyPress();
    return;
  }
  WatchFall();
  WatchPush();
}

void RaceFeedback::KeepEarlyPress() {
  const auto* player = GetComponent<PlayerMechanic>();
  // A replay has the start's push from the recording.
  if (!player || ReplayDeck::Playing()) return;
  float h = 0, v = 0;
  if (player->mobile && player->swipe) {
    const SwipeControls& s = *player->swipe;
    h = s.SwipeLeft() ? -1.0f : (s.SwipeRight() ? 1.0f : 0.0f);
    v = s.SwipeUp() ? 1.0f : (s.SwipeDown() ? -1.0f : 0.0f);
  } else if (!player->mobile) {
    using KeyBindings::Pressed;
    h = Pressed(KeyAction::Left) ? -1.0f : (Pressed(KeyAction::Right) ? 1.0f : 0.0f);
    v = Pressed(KeyAction::Forward) ? 1.0f : (Pressed(KeyAction::Back) ? -1.0f : 0.0f);
  }
  if (h == 0 && v == 0) return;
  earlyH = h * player->swipeSensevity;
  earlyV = v * player->swipeSensevity;
  earlyAt = Time::time();
}

void RaceFeedback::RaceStarted() {
  const float at = earlyAt;
  earlyAt = -1;
  auto* player = GetComponent<PlayerMechanic>();
  const Camera* camera = Camera::main();
  if (ReplayDeck::Playing()) {
    if (std::optional<Vector3> push = ReplayDeck::StartPushNow(); push && player && player->myBody) {
      player->myBody->AddForce(*push * player->moveSpeed, player->forceMode);
      ++pushes;
    }
    return;
  }
  if (at < 0 || Time::time() - at > earlyPressWindow || !player || !player->myBody || !camera) return;
  // The push the press would have given had the racer been free: on the camera's flattened axes.
  const Transform* view = camera->transform();
  Vector3 forward = view->forward(), right = view->right();
  forward = Vector3(forward.x, 0, forward.z).normalized();
  right = Vector3(right.x, 0, right.z).normalized();
  const Vector3 direction = (forward * earlyV + right * earlyH).normalized();
  if (direction == Vector3::zero()) return;
  ReplayDeck::StartPushed(direction);
  player->myBody->AddForce(direction * player->moveSpeed, player->forceMode);
  ++pushes;
  if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSelection();
}

void RaceFeedback::WatchPush() {
  const auto* racer = GetComponent<GameMechanic>();
  const Vector3 input = racer ? racer->RelativeInput() : Vector3::zero();
  const bool now = racer && racer->FinishRacePosition() == -1 && !(input == Vector3::zero());
  if (now && !pushing) {
    ++pushes;
    if (pushPuff) {
      // Dust kicked up behind the ball, on the ground.
      pushPuff->transform()->SetPosition(transform()->position() - input * 0.45f + Vector3(0, -0.4f, 0));
      pushPuff->Play();
    }
    if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateSelection();
  }
  pushing = now;
}

void RaceFeedback::WatchFall() {
  const auto* respawn = GetComponent<Respawn>();
  const Checkpoint* checkpoint = respawn ? respawn->CurrentCheckpoint() : nullptr;
  const auto* racer = GetComponent<GameMechanic>();
  const bool racing = racer && racer->FinishRacePosition() == -1;
  const bool below = racing && checkpoint && checkpoint->spawnLocation &&
                     transform()->position().y < checkpoint->spawnLocation->position().y - fallDepth;
  if (below && !falling) {
    if (fallClip && audioSource) audioSource->PlayOneShot(fallClip.get());
    if (HapticManager* haptics = HapticManager::instance()) haptics->VibrateMedium();
  }
  falling = below;
  if (fallCover) {
    const float target = falling ? fallCoverAlpha : 0.0f;
    const float time = falling ? fallCoverTime : fallClearTime;
    const float step = time > 0 ? Time::deltaTime() * fallCoverAlpha / time : 1.0f;
    const float alpha = Mathf::MoveTowards(fallCover->alpha(), target, step);
    if (alpha != fallCover->alpha()) fallCover->SetAlpha(alpha);
    const bool shown = alpha > 0;
    if (fallCover->gameObject()->activeSelf() != shown) fallCover->gameObject()->SetActive(shown);
  }
}

// clang-format off
void RaceFeedback::Reflect(TypeBuilder<RaceFeedback>& t) {
  t.Field("pushPuff", &RaceFeedback::pushPuff)
      .Field("fallCover", &RaceFeedback::fallCover)
      .Field("audioSource", &RaceFeedback::audioSource)
      .Field("fallClip", &RaceFeedback::fallClip)
      .Field("fallDepth", &RaceFeedback::fallDepth).Min(0)
      .Field("fallCoverAlpha", &RaceFeedback::fallCoverAlpha).Range(0, 1)
      .Field("fallCoverTime", &RaceFeedback::fallCoverTime).Min(0)
      .Field("fallClearTime", &RaceFeedback::fallClearTime).Min(0)
      .Field("earlyPressWindow", &RaceFeedback::earlyPressWindow).Min(0);
}
// clang-format on

ROLL_COMPONENT(RaceFeedback, roll::Component)
