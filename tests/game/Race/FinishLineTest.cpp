#include "game/Core/GameState.h"
#include "game/Race/FinishLine.h"
#include "game/Race/RaceActions.h"
#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

constexpr int kRacerLayer = 13;
constexpr int kOtherLayer = 14;

// Input and movement do nothing, so the velocity given to the body is all that carries a runner
// forward.
class IdleRacer : public GameMechanic {
protected:
  void HandleInputs() override {}
  void Move() override {}
};

class FinishRecorder : public Component {
public:
  std::vector<GameMechanic*> finished;
  void OnEnable() override { RaceActions::OnRacerFinishRace.Subscribe(this, &FinishRecorder::Record); }
  void OnDisable() override { RaceActions::OnRacerFinishRace.Unsubscribe(this, &FinishRecorder::Record); }
  void Record(GameMechanic* racer) { finished.push_back(racer); }
};

class FinishLineTest : public ::testing::Test {
protected:
  FinishLineTest() {
    Clean();
    auto* line = GameObject::Create("Finish line");
    line->transform()->SetPosition({0, 0, 10});
    auto* box = line->AddComponent<BoxCollider>();
    box->SetSize({40, 4, 1});
    box->SetIsTrigger(true);
    line->AddComponent<FinishLine>()->finishLayerMask = LayerMask{1u << kRacerLayer};
    recorder = GameObject::Create("Recorder")->AddComponent<FinishRecorder>();
  }
  ~FinishLineTest() override { Clean(); }
  static void Clean() { ResetGameState(); }

  /// A body gliding toward the line at x, whose sphere sits on a child on `layer`.
  Rigidbody* MakeRunner(float x, int layer, bool withRacer, int spheres = 1) {
    auto* go = GameObject::Create("Runner");
    go->transform()->SetPosition({x, 0, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    for (int i = 0; i < spheres; ++i) {
      auto* part = GameObject::Create("Shell", go->transform());
      part->SetLayer(layer);
      // Several spheres are set side by side across the track, at the same z, so they reach the
      // line together.
      part->transform()->SetLocalPosition({1.5f * static_cast<float>(i), 0, 0});
      part->AddComponent<SphereCollider>();
    }
    if (withRacer) {
      auto* racer = go->AddComponent<IdleRacer>();
      racer->myBody = body;
      racer->visual = GameObject::Create("Visual", go->transform());
      racer->gyroscope = GameObject::Create("Gyroscope", go->transform())->transform();
    }
    body->SetVelocity({0, 0, 10});
    return body;
  }

  // 150 frames of 0.02 s are 3 s. At 10 units a second a runner covers 30 units, well past the
  // line at 10.
  void RunPastTheLine() { loop.RunFrames(150); }

  FinishRecorder* recorder = nullptr;
  // Declared before the loop, which is constructed from it.
  FixedStepClock clock{0.02};
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(FinishLineTest, ReportsTheRacerAboveTheEnteringCollider) {
  Rigidbody* body = MakeRunner(0, kRacerLayer, true);
  RunPastTheLine();
  ASSERT_EQ(recorder->finished.size(), 1u);
  // The collider sits on a child while the racer component is on the body's own object, so the
  // line has to look upward from what it touched.
  EXPECT_EQ(recorder->finished[0], body->GetComponent<GameMechanic>());
}

TEST_F(FinishLineTest, IgnoresCollidersOutsideTheMaskAndCollidersOfNoRacer) {
  // The line is 40 wide and reaches from x = -20 to 20, so both runners do cross it: one is
  // dropped for its layer, the other for having no racer.
  MakeRunner(-10, kOtherLayer, true);
  MakeRunner(10, kRacerLayer, false);
  RunPastTheLine();
  EXPECT_TRUE(recorder->finished.empty());
}

TEST_F(FinishLineTest, RacerWithTwoCollidersOnTheLayerIsReportedTwice) {
  Rigidbody* body = MakeRunner(0, kRacerLayer, true, 2);
  RunPastTheLine();
  // The line reports once per entering collider and does not merge them, so a subscriber can hear
  // of the same racer twice.
  ASSERT_EQ(recorder->finished.size(), 2u);
  EXPECT_EQ(recorder->finished[0], body->GetComponent<GameMechanic>());
  EXPECT_EQ(recorder->finished[1], body->GetComponent<GameMechanic>());
}
