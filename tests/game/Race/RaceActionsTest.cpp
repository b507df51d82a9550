#include "game/Core/GameState.h"
#include "game/Race/CameraAnimationActions.h"
#include "game/Race/FinishedRacer.h"
#include "game/Race/RaceActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class StartListener : public Component {
public:
  int starts = 0;
  std::vector<int> rows;
  void OnEnable() override {
    RaceActions::OnStartRace.Subscribe(this, &StartListener::Started);
    RaceActions::OnAddRankingTable.Subscribe(this, &StartListener::AddRow);
  }
  void OnDisable() override {
    RaceActions::OnStartRace.Unsubscribe(this, &StartListener::Started);
    RaceActions::OnAddRankingTable.Unsubscribe(this, &StartListener::AddRow);
  }
  void Started() { ++starts; }
  void AddRow(const FinishedRacer& racer) { rows.push_back(racer.Position()); }
};

class RaceActionsTest : public ::testing::Test {
protected:
  RaceActionsTest() { ResetGameState(); }
  ~RaceActionsTest() override { ResetGameState(); }
};

}  // namespace

TEST_F(RaceActionsTest, RaisingWithoutSubscribersIsHarmless) {
  EXPECT_EQ(RaceActions::OnStartRace.subscriberCount(), 0u);
  RaceActions::OnStartCountDown.Raise();
  RaceActions::OnStartRace.Raise();
  // A null racer can be raised here because there is no subscriber to use it.
  RaceActions::OnRacerFinishRace.Raise(nullptr);
  RaceActions::OnPlayerFinishRace.Raise();
  RaceActions::OnAddRankingTable.Raise(FinishedRacer(false, 1.0f));
  CameraAnimationActions::OnCameraAnimationEnd.Raise();
}

TEST_F(RaceActionsTest, ReEnabledListenerHearsEachRaiseOnce) {
  auto* listener = GameObject::Create("Listener")->AddComponent<StartListener>();
  // The listener already subscribed when it was added. If switching it off left that entry behind,
  // the single raise below would count twice.
  listener->SetEnabled(false);
  listener->SetEnabled(true);
  RaceActions::OnStartRace.Raise();
  EXPECT_EQ(listener->starts, 1);

  FinishedRacer record(false, 12.5f);
  // Set before the raise, since the listener reads the position while the event is running.
  record.SetPosition(4);
  RaceActions::OnAddRankingTable.Raise(record);
  EXPECT_EQ(listener->rows, std::vector<int>{4});

  listener->SetEnabled(false);
  RaceActions::OnStartRace.Raise();
  EXPECT_EQ(listener->starts, 1);
  EXPECT_EQ(RaceActions::OnStartRace.subscriberCount(), 0u);
}

TEST_F(RaceActionsTest, ResultSurvivesTheSceneUntilReset) {
  RaceActions::isFinishRace = true;
  RaceActions::finishPosition = 2;
  World::Get().Reset();
  EXPECT_TRUE(RaceActions::isFinishRace);
  EXPECT_EQ(RaceActions::finishPosition, 2);
  // Resetting the world leaves these fields alone, so they are cleared here to keep the result out
  // of later tests.
  RaceActions::isFinishRace = false;
  RaceActions::finishPosition = 0;
}
