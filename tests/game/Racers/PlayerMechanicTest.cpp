#include "RacerScene.h"

#include "game/Core/KeyBindings.h"
#include "game/Racers/PlayerMechanic.h"
#include "game/Racers/SwipeControls.h"

#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"

#include <cmath>

using namespace roll;

namespace {

/// The camera looks along +x, pitched down: its flattened forward is +x, its right is -z.
class PlayerMechanicTest : public RacerScene {
protected:
  PlayerMechanicTest() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({-8, 6, 0});
    cam->transform()->SetRotation(Quaternion::Euler(35, 90, 0));
    cam->AddComponent<Camera>();
    MakeGround(true);
  }

  PlayerMechanic* MakePlayer(float height = 0.5f) {
    auto* player = MakeRacer<PlayerMechanic>({0, height, 0});
    player->swipe = player->gameObject()->AddComponent<SwipeControls>();
    return player;
  }

  static void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
};

const Vector3 kCameraForward{1, 0, 0};
const Vector3 kCameraRight{0, 0, -1};

}  // namespace

namespace {
// The device steers by strokes for the life of this object (a phone, or a desktop set up for
// mouse strokes).
struct StrokeDevice {
  StrokeDevice() { Input::SetSteering(SteeringInput::Strokes); }
  ~StrokeDevice() { Input::SetSteering(SteeringInput::Keys); }
};
}  // namespace

TEST_F(PlayerMechanicTest, KeysPushOnceInTheCameraFrame) {
  const float d = std::sqrt(0.5f);
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    float sensitivity;
    Vector3 expected;
  };
  const Case cases[] = {
      {"D: right of the camera", {KeyCode::D}, 1, kCameraRight},
      {"A: left", {KeyCode::A}, 1, -kCameraRight},
      {"W: forward", {KeyCode::W}, 1, kCameraForward},
      {"S: back", {KeyCode::S}, 1, -kCameraForward},
      {"W and D together: forward-right", {KeyCode::W, KeyCode::D}, 1, (kCameraForward + kCameraRight) * d},
      {"A wins over D", {KeyCode::A, KeyCode::D}, 1, -kCameraRight},
      {"W wins over S", {KeyCode::S, KeyCode::W}, 1, kCameraForward},
      {"sensitivity 3 gives the same push", {KeyCode::W, KeyCode::D}, 3, (kCameraForward + kCameraRight) * d},
      {"negative sensitivity reverses both axes", {KeyCode::W, KeyCode::D}, -1, -(kCameraForward + kCameraRight) * d},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* player = MakePlayer();
    player->swipeSensevity = c.sensitivity;
    player->gameObject()->SetActive(true);
    const std::int64_t pressed = Time::frameCount() + 2;
    for (KeyCode key : c.keys) script.KeyDown(pressed, key);
    Run(2);
    Run(1);
    // One push of moveSpeed (1) as a velocity change.
    ExpectNear(player->myBody->velocity(), c.expected);
    for (KeyCode key : c.keys) script.KeyUp(pressed + 5, key);
    Run(6);
    Object::DestroyImmediate(player->gameObject());
  }
}

TEST_F(PlayerMechanicTest, HoldingAKeyPushesOnlyOnce) {
  auto* player = MakePlayer();
  player->gameObject()->SetActive(true);
  script.KeyDown(3, KeyCode::D);
  script.KeyUp(40, KeyCode::D);
  Run(4);
  ExpectNear(player->myBody->velocity(), kCameraRight);
  Run(30);
  ExpectNear(player->myBody->velocity(), kCameraRight);
  EXPECT_EQ(player->RelativeInput(), Vector3::zero());
}

TEST_F(PlayerMechanicTest, AGamepadStickFlickSteersOnceLikeAKey) {
  auto* player = MakePlayer();
  player->gameObject()->SetActive(true);
  script.MoveStick(3, {0.95f, 0.05f});
  for (int f = 4; f < 30; ++f) script.MoveStick(f, {0.97f, 0});  // held out: no more pushes
  Run(40);
  ExpectNear(player->myBody->velocity(), kCameraRight);
  EXPECT_EQ(player->RelativeInput(), Vector3::zero());
}

TEST_F(PlayerMechanicTest, AGamepadStickFlickSteersOnceLikeAStrokeWhereStrokesAreTheInput) {
  StrokeDevice strokes;
  auto* player = MakePlayer();
  player->gameObject()->SetActive(true);
  script.MoveStick(3, {0.95f, 0.05f});
  for (int f = 4; f < 30; ++f) script.MoveStick(f, {0.97f, 0});
  Run(40);
  // A stroke always flags both axes: to the right and up, so forward-right.
  ExpectNear(player->myBody->velocity(), (kCameraForward + kCameraRight) * std::sqrt(0.5f));
}

TEST_F(PlayerMechanicTest, SwipesSteerWhereStrokesAreTheInput) {
  StrokeDevice strokes;
  auto* player = MakePlayer();
  player->gameObject()->SetActive(true);
  EXPECT_TRUE(player->mobile);
  // Keys are ignored in mobile steering.
  script.KeyDown(2, KeyCode::W);
  Run(5);
  ExpectNear(player->myBody->velocity(), Vector3::zero());

  // A purely horizontal stroke to the right flags right and up: forward-right from the camera.
  script.Press(6, {300, 300});
  script.Move(7, {426, 300});
  script.Release(8, {426, 300});
  Run(5);
  ExpectNear(player->myBody->velocity(), (kCameraForward + kCameraRight) * std::sqrt(0.5f));
}

TEST_F(PlayerMechanicTest, SwipeWhileAirborneIsLost) {
  StrokeDevice strokes;
  auto* player = MakePlayer(6);
  player->gameObject()->SetActive(true);
  script.Press(2, {300, 300});
  script.Move(3, {100, 100});
  Run(8);
  // The swipe was seen in the air; landing afterwards does not bring it back.
  player->transform()->SetPosition({0, 0.5f, 0});
  Run(5);
  ExpectNear(player->myBody->velocity(), Vector3::zero());
}

TEST_F(PlayerMechanicTest, EachPressIsOnePushAtAnyFrameRate) {
  // Frames far shorter than a physics step (no step in most frames) and far longer (two steps
  // in some): each press still gives one push of moveSpeed (1), never none and never two.
  for (int fps : {30, 60, 120, 240}) {
    SCOPED_TRACE(fps);
    Clean();
    Input::SetSource(&script);
    clock.SetStep(1.0 / fps);
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetRotation(Quaternion::Euler(35, 90, 0));
    cam->AddComponent<Camera>();
    MakeGround(true);
    auto* player = MakePlayer();
    player->gameObject()->SetActive(true);
    // Three presses of D, a quarter of a second apart, each held for a few frames.
    const int apart = fps / 4;
    for (int press = 0; press < 3; ++press) {
      const std::int64_t at = Time::frameCount() + 2 + press * apart;
      script.KeyDown(at, KeyCode::D);
      script.KeyUp(at + 3, KeyCode::D);
    }
    for (int press = 1; press <= 3; ++press) {
      Run(apart);
      ExpectNear(player->myBody->velocity(), kCameraRight * static_cast<float>(press));
    }
    Run(fps);
    ExpectNear(player->myBody->velocity(), kCameraRight * 3.0f);
    EXPECT_EQ(player->RelativeInput(), Vector3::zero());
  }
}

TEST_F(PlayerMechanicTest, ARemappedPushSteersByItsNewKeyAndThePadFollows) {
  Prefs::DeleteAll();
  ASSERT_EQ(KeyBindings::Bind(KeyAction::Left, KeyCode::LeftArrow).outcome, KeyBindings::Outcome::Bound);
  auto* player = MakePlayer();
  player->gameObject()->SetActive(true);
  // The old key does nothing any more.
  script.KeyDown(3, KeyCode::A);
  script.KeyUp(5, KeyCode::A);
  Run(8);
  ExpectNear(player->myBody->velocity(), Vector3::zero());
  script.KeyDown(9, KeyCode::LeftArrow);
  script.KeyUp(11, KeyCode::LeftArrow);
  Run(6);
  ExpectNear(player->myBody->velocity(), -kCameraRight);
  script.KeyDown(16, KeyCode::D);
  script.KeyUp(18, KeyCode::D);
  Run(6);
  ExpectNear(player->myBody->velocity(), Vector3::zero());
  // The pad's left arrow presses the bound key.
  script.KeyDown(23, KeyCode::GamepadDpadLeft);
  script.KeyUp(25, KeyCode::GamepadDpadLeft);
  Run(6);
  ExpectNear(player->myBody->velocity(), -kCameraRight);
  Prefs::DeleteAll();
}
