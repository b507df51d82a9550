// The player's race result kept in the store from the finish to the claim: a game that closes
// in between shows the reward panel at its next menu and pays it once.
#include "game/Core/GameSceneManager.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceResult.h"
#include "game/UI/FinishRace.h"

#include "RealScenesFixture.h"
#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class RaceResultFlow : public RealScenesFixture {
protected:
  void SetUp() override {
    RealScenesFixture::SetUp();
    OpenStore();
    Prefs::SetString("Player Name", "Ann");
    Prefs::SetInt("Is Tutorial Finished", 1);
  }
  void TearDown() override {
    RealScenesFixture::TearDown();
    file_.reset();
  }
  void OpenStore() {
    file_ = KeyValueStore::Open(dir_.path() / "prefs.db");
    ASSERT_NE(file_, nullptr);
    Prefs::Use(file_.get());
  }
  /// The game goes away without a word (killed, or dropped in the background) and starts again:
  /// nothing in memory survives, the store does.
  void Relaunch() {
    Clean();
    Prefs::Use(nullptr);
    file_.reset();
    ContentLoader::Shutdown();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    SceneManager::SetSource(scenes_.get());
    Input::SetSource(&script_);
    AudioSystem::SetBackend(&audio_);
    OpenStore();
  }
  void ToTheMenu() {
    ASSERT_NE(SceneManager::LoadSceneNow(1), nullptr);
    ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kMainMenuScene); }, 600));
  }
  static FinishRace* Panel() {
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      for (FinishRace* panel : root->GetComponentsInChildren<FinishRace>(true)) return panel;
    return nullptr;
  }

  test::TempDir dir_;
  std::unique_ptr<KeyValueStore> file_;
};

}  // namespace

TEST_F(RaceResultFlow, ARewardNotClaimedWhenTheGameClosesIsShownAndPaidOnceAtTheNextMenu) {
  ToTheMenu();
  GameSceneManager::instance()->LoadGameplayScene();
  ASSERT_TRUE(loop_.RunUntil([] { return Shown(GameSceneManager::kGameplayScene); }, 600));
  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  const float reward = race->levelsSO->moneyEarnings[0];
  ASSERT_GT(reward, 0);
  RaceActions::OnRacerFinishRace.Raise(race->Player());  // first over the line
  ASSERT_TRUE(race->IsPlayerFinishRace());
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), 1);
  EXPECT_EQ(Prefs::GetInt(RaceResult::kPendingPlaceKey, -1), 0) << "stored with the finish";
  loop_.RunFrames(30);  // the ranking table is up; the game is killed here

  Relaunch();
  ASSERT_FALSE(RaceActions::isFinishRace);
  ToTheMenu();
  FinishRace* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the reward panel shows the waiting result";
  EXPECT_EQ(panel->positionText->text(), "1st");
  EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), 1) << "the win raised the level once";
  loop_.RunFrames(70);  // the entrance
  panel->OnClickClaimButton();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Money", -1), reward);
  EXPECT_FALSE(Prefs::HasKey(RaceResult::kPendingPlaceKey)) << "cleared with the payment";

  Relaunch();
  ToTheMenu();
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "paid once";
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Money", -1), reward);
}

// A store from before results were kept has no such key; a hand-edited one may hold anything.
TEST_F(RaceResultFlow, AStoredPlaceThatIsNoPlaceShowsNoPanelAndIsDropped) {
  const std::function<void()> writes[] = {[] {}, [] { Prefs::SetInt(RaceResult::kPendingPlaceKey, -2); },
                                          [] { Prefs::SetString(RaceResult::kPendingPlaceKey, "first"); },
                                          [] { Prefs::SetFloat(RaceResult::kPendingPlaceKey, 1.5f); }};
  for (std::size_t i = 0; i < std::size(writes); ++i) {
    SCOPED_TRACE(i);
    writes[i]();
    ToTheMenu();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_FALSE(Prefs::HasKey(RaceResult::kPendingPlaceKey));
    Relaunch();
  }
}

// A race that ended before the player reached the line (out of time after the last bot)
// comes back as such: its panel reads "DNF" and pays the last place's reward.
TEST_F(RaceResultFlow, AnUnfinishedRaceComesBackAsUnfinished) {
  RaceResult::Record(8, nullptr, true);
  Relaunch();
  ToTheMenu();
  FinishRace* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->positionText->text(), "DNF");
  loop_.RunFrames(70);
  panel->OnClickClaimButton();
  EXPECT_FALSE(Prefs::HasKey(RaceResult::kPendingPlaceKey));
  EXPECT_FALSE(Prefs::HasKey(RaceResult::kPendingUnfinishedKey));
  EXPECT_FALSE(RaceActions::isPlayerUnfinished);
}
