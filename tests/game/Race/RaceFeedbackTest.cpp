#include "game/Race/Checkpoint.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceFeedback.h"
#include "game/Race/RaceManager.h"
#include "game/Race/Respawn.h"
#include "game/Racers/GameMechanic.h"
#include "game/Racers/PlayerMechanic.h"

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class IdleRacer : public GameMechanic {
protected:
  void HandleInputs() override {}
  void Move() override {}
};

/// A racer whose checkpoint's spawn point stands at y = 0.6, with the race feedback and a
/// screen cover; the test puts the racer where it wants.
class RaceFeedbackTest : public ::testing::Test {
protected:
  RaceFeedbackTest() {
    ResetEngineState();
    auto* spawn = GameObject::Create("Spawn");
    spawn->transform()->SetPosition({0, 0.6f, 0});
    auto* checkpoint = GameObject::Create("Checkpoint")->AddComponent<Checkpoint>();
    checkpoint->spawnLocation = spawn->transform();
    racer = GameObject::Create("Racer");
    auto* body = racer->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    racer->AddComponent<SphereCollider>();
    auto* mechanic = racer->AddComponent<IdleRacer>();
    mechanic->myBody = body;
    mechanic->gyroscope = GameObject::Create("Gyroscope", racer->transform())->transform();
    racer->AddComponent<Respawn>()->SetCurrentCheckpoint(checkpoint);
    auto* coverObject = GameObject::Create("Cover");
    coverObject->SetActive(false);
    cover = coverObject->AddComponent<CanvasGroup>();
    cover->SetAlpha(0);
    feedback = racer->AddComponent<RaceFeedback>();
    feedback->fallCover = cover;
    At(0.5f);
  }
  ~RaceFeedbackTest() override { ResetEngineState(); }

  void At(float y) { racer->transform()->SetPosition({0, y, 5}); }

  FixedStepClock clock{1.0 / 60};
  PlayerLoop loop{clock};
  GameObject* racer = nullptr;
  CanvasGroup* cover = nullptr;
  RaceFeedback* feedback = nullptr;
};

}  // namespace

TEST_F(RaceFeedbackTest, AFallBelowTheTrackDimsTheScreenUntilTheBallIsBack) {
  loop.RunFrames(10);
  EXPECT_FALSE(feedback->Falling());
  At(-0.8f);  // a dip, as over a bump or a tilting deck: no fall
  loop.RunFrames(10);
  EXPECT_FALSE(feedback->Falling());
  EXPECT_FALSE(cover->gameObject()->activeSelf());

  At(-1.2f);
  loop.RunFrame();
  EXPECT_TRUE(feedback->Falling());
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  EXPECT_GT(cover->alpha(), 0);
  EXPECT_LT(cover->alpha(), 0.2f) << "the cover comes over a moment";
  loop.RunFrames(30);
  EXPECT_NEAR(cover->alpha(), feedback->fallCoverAlpha, 1e-4f);

  At(0.6f);  // put back on the checkpoint
  loop.RunFrames(30);
  EXPECT_FALSE(feedback->Falling());
  EXPECT_EQ(cover->alpha(), 0);
  EXPECT_FALSE(cover->gameObject()->activeSelf());
}

TEST(RaceFeedbackEarlyPress, APressInTheLastHalfSecondBeforeTheStartPushesAtTheStartAndAnEarlierOneNot) {
  struct Case {
    int startFrame;
    bool pushed;
  };
  // W goes down in frame 10; the start comes 0.33 s or 0.67 s later.
  for (const Case c : {Case{30, true}, Case{50, false}}) {
    SCOPED_TRACE(c.startFrame);
    ResetEngineState();
    ScriptedInputSource script;
    Input::SetSource(&script);
    Input::SetSteering(SteeringInput::Keys);
    script.KeyDown(10, KeyCode::W);
    script.KeyUp(12, KeyCode::W);
    auto* view = GameObject::Create("Camera");
    view->SetTag("MainCamera");
    view->AddComponent<Camera>();
    view->transform()->SetPosition({0, 8, -11});
    view->transform()->SetEulerAngles({36, 0, 0});
    GameObject::Create("Race Manager")->AddComponent<RaceManager>();
    auto* racer = GameObject::Create("Player");
    auto* body = racer->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    racer->AddComponent<SphereCollider>();
    racer->AddComponent<SwipeControls>();
    auto* player = racer->AddComponent<PlayerMechanic>();
    player->myBody = body;
    player->gyroscope = GameObject::Create("Gyroscope", racer->transform())->transform();
    player->moveSpeed = 4;
    player->forceMode = ForceMode::Impulse;
    player->SetEnabled(false);  // held until the start, as the race manager holds it
    auto* feedback = racer->AddComponent<RaceFeedback>();
    FixedStepClock clock{1.0 / 60};
    PlayerLoop loop{clock};
    while (Time::frameCount() < c.startFrame) loop.RunFrame();
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "nothing moves before the start";
    RaceActions::OnStartRace.Raise();
    loop.RunFrames(3);
    if (c.pushed) {
      EXPECT_GT(body->velocity().z, 3.0f) << "pushed straight ahead, as the camera looks";
      EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
      EXPECT_EQ(feedback->PushCount(), 1);
    } else {
      EXPECT_EQ(body->velocity(), Vector3::zero());
      EXPECT_EQ(feedback->PushCount(), 0);
    }
    Input::SetSource(nullptr);
  }
  ResetEngineState();
}
