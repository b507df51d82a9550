#include "game/Race/Checkpoint.h"
#include "game/Race/RaceFeedback.h"
#include "game/Race/Respawn.h"
#include "game/Racers/GameMechanic.h"

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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
