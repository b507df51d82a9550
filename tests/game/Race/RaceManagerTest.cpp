#include "game/Core/GameState.h"
#include "game/Obstacles/ConveyorBelt.h"
#include "game/Progress/BotAttributeDatabase.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraFollow.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/CourseGuide.h"
#include "game/Race/FinishedRacer.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceTrack.h"
#include "game/Race/Respawn.h"
#include "game/Racers/GameMechanic.h"
#include "game/UI/PositionUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace roll;

namespace {

/// A racer that never steers: the tests move it by hand, and set its push.
class IdleRacer : public GameMechanic {
public:
  void SetPush(Vector3 push) { relativeInput = push; }

protected:
  void HandleInputs() override {}
  void Move() override {}
};

/// A weightless racer body with its model holder, gyroscope and respawn component, as the bot
/// template makes one.
GameObject* MakeRacer(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  go->AddComponent<SphereCollider>();
  auto* racer = go->AddComponent<IdleRacer>();
  racer->myBody = body;
  racer->visual = GameObject::Create("Visual", go->transform());
  racer->gyroscope = GameObject::Create("Gyroscope", go->transform())->transform();
  go->AddComponent<Respawn>();
  return go;
}

class BotTemplate : public ObjectTemplate {
public:
  GameObject* Build(Transform* parent) const override { return MakeRacer("Bot", parent); }
};

/// Counts the race hub's announcements.
class HubRecorder : public Component {
public:
  int playerFinishes = 0;
  std::vector<int> addedRows;
  // The hub's events are static and outlive the recorder, so each subscription made here is paired
  // with an Unsubscribe in OnDisable; one left behind would point at a recorder that no longer
  // exists.
  void OnEnable() override {
    RaceActions::OnPlayerFinishRace.Subscribe(this, &HubRecorder::PlayerFinished);
    RaceActions::OnAddRankingTable.Subscribe(this, &HubRecorder::RowAdded);
  }
  void OnDisable() override {
    RaceActions::OnPlayerFinishRace.Unsubscribe(this, &HubRecorder::PlayerFinished);
    RaceActions::OnAddRankingTable.Unsubscribe(this, &HubRecorder::RowAdded);
  }
  void PlayerFinished() { ++playerFinishes; }
  void RowAdded(const FinishedRacer& record) { addedRows.push_back(record.Position()); }
};

/// A player racer, n spawn locations 4 units apart along x, two checkpoints and a final line at
/// z = 100; the manager is created last, as in the race scene.
class RaceManagerTest : public ::testing::Test {
protected:
  RaceManagerTest() : store(KeyValueStore::OpenInMemory()) {
    Clean();
    Prefs::Use(store.get());
    RaceActions::isFinishRace = false;
    RaceActions::finishPosition = 0;
    levels = std::make_unique<LevelsSO>();
    names = std::make_unique<BotAttributeDatabase>();
  }
  ~RaceManagerTest() override {
    Clean();
    Prefs::Use(nullptr);
  }
  static void Clean() { ResetGameState(); }

  // Slot i stands at x = 4i, so slot 3 is at x = 12; Racer relies on this spacing to find a racer
  // by its slot.
  GameObject* Layout(int spawns, Transform* parent = nullptr) {
    auto* root = GameObject::Create("Track", parent);
    auto* spawnParent = GameObject::Create("Spawns", root->transform());
    for (int i = 0; i < spawns; ++i)
      GameObject::Create("Spawn", spawnParent->transform())->transform()->SetPosition({4.0f * i, 0, 0});
    auto* checkpointParent = GameObject::Create("Checkpoints", root->transform());
    for (int i = 0; i < 2; ++i) {
      auto* cp = GameObject::Create("Checkpoint", checkpointParent->transform());
      cp->transform()->SetPosition({0, 0, 30.0f * i});
      // Both checkpoints start with id 7, so the 0 and 1 seen in the tests can only come from the
      // manager's numbering.
      cp->AddComponent<Checkpoint>()->SetCheckpointID(7);
    }
    auto* line = GameObject::Create("Final Line", root->transform());
    line->transform()->SetPosition({0, 0, 100});
    return root;
  }

  /// The player, then the manager; with `onManager` the layout is set on the manager itself.
  RaceManager* Build(int spawns, bool onManager = true) {
    playerObject = MakeRacer("Player");
    playerObject->AddComponent<PlayerFinder>();
    player = playerObject->GetComponent<GameMechanic>();
    GameObject::Create("Recorder")->AddComponent<HubRecorder>();
    recorder = FindObjectOfType<HubRecorder>();
    GameObject* track = onManager ? Layout(spawns) : nullptr;
    auto* go = GameObject::Create("Race Manager");
    // The manager is kept inactive until its fields are set, because it reads the track and spawns
    // the racers during SetActive(true); the tests count the racers right after Build, before a
    // frame has run.
    go->SetActive(false);
    manager = go->AddComponent<RaceManager>();
    manager->botTemplate = &bots;
    manager->levelsSO = levels.get();
    manager->botAttributeDatabase = names.get();
    if (track) {
      manager->spawnLocationsParent = track->transform()->Find("Spawns");
      manager->checkpointsParent = track->transform()->Find("Checkpoints");
      manager->finalLine = track->transform()->Find("Final Line");
    }
    go->SetActive(true);
    return manager;
  }

  void StartRace() {
    RaceActions::OnStartRace.Raise();
    loop.RunFrame();
  }
  // Valid only while the racers stand on their slots: PlaceAt moves a racer to x = 0, where it
  // would pass for slot 0. Slot 2, for example, matches x = 8. Returns null when no racer stands
  // there.
  GameMechanic* Racer(int spawnSlot) const {
    for (const auto& r : manager->Racers())
      if (Mathf::Approximately(r->transform()->position().x, 4.0f * spawnSlot)) return r.get();
    return nullptr;
  }
  static void Finish(GameMechanic* racer) { RaceActions::OnRacerFinishRace.Raise(racer); }
  static void PlaceAt(GameMechanic* racer, float z) { racer->transform()->SetPosition({0, 0, z}); }

  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<LevelsSO> levels;
  std::unique_ptr<BotAttributeDatabase> names;
  BotTemplate bots;
  GameObject* playerObject = nullptr;
  GameMechanic* player = nullptr;
  HubRecorder* recorder = nullptr;
  RaceManager* manager = nullptr;
  FixedStepClock clock{0.02};
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(RaceManagerTest, PlayerTakesAnEarlySlotAndBotsFillTheOthers) {
  struct Case {
    int spawns;
    std::set<int> playerSlots;
  };
  // The player's slots are the first third of the grid, with at least one: 9 spawns allow 0 to 2,
  // 6 allow 0 and 1, and 2 or 1 allow only 0.
  const Case cases[] = {{6, {0, 1}}, {2, {0}}, {1, {0}}, {9, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawns);
    std::set<int> seen;
    // The set of slots seen must equal the allowed set, so there have to be enough seeds for each
    // allowed slot to come up. Being fixed, they give the same draws on every run.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      Clean();
      Random::InitState(seed);
      Build(c.spawns);
      ASSERT_EQ(manager->TotalRacer(), c.spawns);
      const float x = player->transform()->position().x / 4.0f;
      const int slot = static_cast<int>(std::lround(x));
      seen.insert(slot);
      EXPECT_EQ(manager->PlayerPosition(), slot + 1) << "before the start the HUD shows the starting slot";
      EXPECT_FLOAT_EQ(player->transform()->position().y, 2.8f);
      // Starts with the player's slot; insert fails on a slot already taken, and a final size
      // equal to the spawn count means that no slot stayed empty.
      std::set<int> taken{slot};
      for (const auto& racer : manager->Racers()) {
        EXPECT_FALSE(racer->enabled()) << "racers are held until the start";
        const auto* respawn = racer->GetComponent<Respawn>();
        ASSERT_NE(respawn->CurrentCheckpoint(), nullptr);
        EXPECT_EQ(respawn->CurrentCheckpoint()->CheckpointID(), 0);
        if (racer.get() != player) {
          EXPECT_TRUE(taken.insert(static_cast<int>(std::lround(racer->transform()->position().x / 4.0f))).second);
          EXPECT_EQ(racer->transform()->rotation(), Quaternion::identity());
        }
      }
      EXPECT_EQ(static_cast<int>(taken.size()), c.spawns);
    }
    EXPECT_EQ(seen, c.playerSlots);
  }
}

TEST_F(RaceManagerTest, CheckpointsAreNumberedInChildOrder) {
  Build(3);
  std::vector<Checkpoint*> checkpoints;
  for (auto* cp : manager->checkpointsParent->gameObject()->GetComponentsInChildren<Checkpoint>())
    checkpoints.push_back(cp);
  ASSERT_EQ(checkpoints.size(), 2u);
  EXPECT_EQ(checkpoints[0]->CheckpointID(), 0);
  EXPECT_EQ(checkpoints[1]->CheckpointID(), 1);
}

TEST_F(RaceManagerTest, AWorldsTrackPlacedLaterSpawnsTheRacersThen) {
  Random::InitState(3);
  Build(0, false);
  EXPECT_EQ(manager->TotalRacer(), 0);
  EXPECT_FALSE(player->enabled()) << "the player is held before the world arrives";
  GameObject* world = GameObject::Create("World");
  // The track is built under an inactive world, so its RaceTrack has all three references before
  // activation passes them on to the manager. The racer count goes from 0 to 6 within that
  // activation, with no frame run.
  world->SetActive(false);
  Transform* layout = Layout(6, world->transform())->transform();
  auto* track = world->AddComponent<RaceTrack>();
  track->spawnLocationsParent = layout->Find("Spawns");
  track->checkpointsParent = layout->Find("Checkpoints");
  track->finalLine = layout->Find("Final Line");
  world->SetActive(true);
  EXPECT_EQ(manager->TotalRacer(), 6);
  StartRace();
  for (const auto& racer : manager->Racers()) EXPECT_TRUE(racer->enabled());
}

TEST_F(RaceManagerTest, RanksFinishersInOrderThenTheOthersByDistanceToTheLine) {
  Random::InitState(1);
  Build(5);
  StartRace();
  GameMechanic* a = Racer(0);
  GameMechanic* b = Racer(1);
  GameMechanic* c = Racer(2);
  GameMechanic* d = Racer(3);
  GameMechanic* e = Racer(4);
  PlaceAt(a, 40);
  PlaceAt(b, 99.5f);  // unfinished, less than 1 unit from the line: key 0.25
  PlaceAt(c, 70);
  PlaceAt(d, 10);
  Finish(e);  // key 0
  Finish(d);  // key 1, though furthest from the line
  manager->RankRacers();
  // Racers sort by rising key: a finisher's place, or the squared distance to the line for the
  // rest. That gives 0 for e, 0.25 for b, 1 for d, 30² = 900 for c and 60² = 3600 for a, so b
  // comes between the two finishers.
  const std::vector<GameMechanic*> want = {e, b, d, c, a};
  std::vector<GameMechanic*> got;
  for (const auto& r : manager->Racers()) got.push_back(r.get());
  EXPECT_EQ(got, want);
}

TEST_F(RaceManagerTest, PlayerPositionFollowsTheRankingAFrameLater) {
  Random::InitState(1);
  Build(3);
  StartRace();
  for (const auto& r : manager->Racers()) PlaceAt(r.get(), r.get() == player ? 90 : 20);
  // The shown position trails the ranking, so a few frames pass before it is read; the exact delay
  // is not checked. It counts from 1, while the finish records count from 0.
  loop.RunFrames(4);
  EXPECT_EQ(manager->PlayerPosition(), 1);
  PlaceAt(player, 5);
  loop.RunFrames(4);
  EXPECT_EQ(manager->PlayerPosition(), 3);
}

TEST_F(RaceManagerTest, FinishesAreRecordedOnceInOrderAndOnlyAWinLevelsUp) {
  for (int playerPlace : {0, 1, 3}) {
    SCOPED_TRACE(playerPlace);
    Clean();
    // Each pass needs a fresh level and finish flag, because the fixture's constructor runs only
    // once for all three places and a win raises the level.
    levels->currentLevel = 4;
    Prefs::SetInt("CurrentLevel", 4);
    RaceActions::isFinishRace = false;
    Random::InitState(2);
    Build(6);
    StartRace();
    std::vector<GameMechanic*> bots;
    for (const auto& r : manager->Racers())
      if (r.get() != player) bots.push_back(r.get());
    for (int i = 0; i < playerPlace; ++i) Finish(bots[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(recorder->addedRows.empty()) << "bots before the player raise no row";
    Finish(player);
    Finish(player);  // reported again: a racer keeps its first record
    ASSERT_EQ(manager->FinishedRacers().size(), static_cast<std::size_t>(playerPlace + 1));
    const FinishedRacer& mine = manager->FinishedRacers().back();
    EXPECT_TRUE(mine.IsPlayer());
    EXPECT_EQ(mine.Position(), playerPlace);
    EXPECT_EQ(player->FinishRacePosition(), playerPlace);
    EXPECT_EQ(recorder->playerFinishes, 1);
    EXPECT_TRUE(RaceActions::isFinishRace);
    EXPECT_EQ(RaceActions::finishPosition, playerPlace);
    const int level = playerPlace == 0 ? 5 : 4;
    EXPECT_EQ(levels->currentLevel, level);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), level);
    // A finished racer no longer stands solid on the line.
    for (auto* collider : playerObject->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(collider->enabled());

    // The bots before index playerPlace have finished, so this is the first one still racing. For
    // place 3 it is bots[3], whose row carries position 4; the second report must add no further
    // row.
    Finish(bots[static_cast<std::size_t>(playerPlace)]);
    Finish(bots[static_cast<std::size_t>(playerPlace)]);
    EXPECT_EQ(recorder->addedRows, std::vector<int>{playerPlace + 1});
    for (std::size_t i = 0; i < manager->FinishedRacers().size(); ++i) {
      EXPECT_EQ(manager->FinishedRacers()[i].Position(), static_cast<int>(i));
      EXPECT_GE(manager->FinishedRacers()[i].Time(), 0.0f);
    }
  }
}

TEST_F(RaceManagerTest, WhenThePlayerMayNotFinishItsCrossingCountsForNothing) {
  Random::InitState(2);
  Build(3);
  StartRace();
  manager->SetCanPlayerFinishRace(false);
  Finish(player);
  EXPECT_TRUE(manager->FinishedRacers().empty());
  EXPECT_EQ(recorder->playerFinishes, 0);
  EXPECT_EQ(player->FinishRacePosition(), -1);
  EXPECT_TRUE(player->enabled()) << "the player keeps racing";
  EXPECT_EQ(levels->currentLevel, 0);
  EXPECT_FALSE(RaceActions::isFinishRace);
  Finish(Racer(0) == player ? Racer(1) : Racer(0));
  EXPECT_EQ(manager->FinishedRacers().size(), 1u) << "bots still finish";
}

TEST_F(RaceManagerTest, ARacerOfAnotherRaceIsNotRecorded) {
  Build(2);
  StartRace();
  GameObject* stranger = MakeRacer("Stranger");
  Finish(stranger->GetComponent<GameMechanic>());
  EXPECT_TRUE(manager->FinishedRacers().empty());
}

TEST_F(RaceManagerTest, OnceThePlayerIsThroughTheCameraFollowsTheRaceOn) {
  Random::InitState(2);
  Build(4);
  auto* camera = GameObject::Create("Race Camera")->AddComponent<CameraFollow>();
  camera->target = player->transform();
  camera->rb = player->GetComponent<Rigidbody>();
  // Set after the manager woke, so the manager has to read this field when a finish comes in, not
  // during its start.
  manager->raceCamera = camera;
  StartRace();
  std::vector<GameMechanic*> bots;
  for (const auto& r : manager->Racers())
    if (r.get() != player) bots.push_back(r.get());
  PlaceAt(bots[0], 20);
  PlaceAt(bots[1], 80);
  PlaceAt(bots[2], 50);
  Finish(player);
  EXPECT_EQ(camera->target.get(), bots[1]->transform()) << "the best-placed racer still on the course";
  // bots[1] was at z = 80, so bots[2] at 50 now leads bots[0] at 20. The camera moves on because
  // its own target finished.
  Finish(bots[1]);
  EXPECT_EQ(camera->target.get(), bots[2]->transform());
  Finish(bots[0]);
  EXPECT_EQ(camera->target.get(), bots[2]->transform()) << "another racer's finish changes nothing";
}

namespace {

std::vector<GameMechanic*> Bots(const RaceManager& manager) {
  std::vector<GameMechanic*> bots;
  for (const auto& r : manager.Racers())
    if (r.get() != manager.Player()) bots.push_back(r.get());
  return bots;
}

}  // namespace

TEST_F(RaceManagerTest, AfterTheLastBotThePlayerHasTheTimeLimitThenEndsUnfinishedInTheLastPlace) {
  Random::InitState(2);
  Build(4);
  manager->lastRacerTime = 10;
  StartRace();
  const std::vector<GameMechanic*> bots = Bots(*manager);
  Finish(bots[0]);
  Finish(bots[1]);
  loop.RunFrames(50);
  EXPECT_LT(manager->LastRacerTimeLeft(), 0) << "a bot still on the course keeps the race open";
  Finish(bots[2]);
  loop.RunFrame();
  EXPECT_NEAR(manager->LastRacerTimeLeft(), 10, 0.05f);

  loop.RunFrames(495);  // 9.9 s after the last bot
  EXPECT_EQ(player->FinishRacePosition(), -1);
  EXPECT_EQ(recorder->playerFinishes, 0);
  EXPECT_GT(manager->LastRacerTimeLeft(), 0);
  loop.RunFrames(10);
  ASSERT_EQ(manager->FinishedRacers().size(), 4u);
  const FinishedRacer& record = manager->FinishedRacers().back();
  EXPECT_TRUE(record.IsPlayer());
  EXPECT_TRUE(record.Unfinished());
  EXPECT_EQ(record.Position(), 3);
  EXPECT_EQ(player->FinishRacePosition(), 3);
  EXPECT_EQ(recorder->playerFinishes, 1) << "the ranking table opens as at a finish";
  EXPECT_TRUE(RaceActions::isFinishRace);
  EXPECT_TRUE(RaceActions::isPlayerUnfinished);
  EXPECT_EQ(RaceActions::finishPosition, 3);
  EXPECT_LT(manager->LastRacerTimeLeft(), 0);
  EXPECT_EQ(levels->currentLevel, 0);
  RaceActions::isPlayerUnfinished = false;
}

TEST_F(RaceManagerTest, APlayerWhoFinishesInTimeOrARaceWithoutALimitIsNotCutShort) {
  for (float limit : {0.0f, 5.0f}) {
    SCOPED_TRACE(limit);
    Clean();
    Random::InitState(2);
    Build(3);
    manager->lastRacerTime = limit;
    StartRace();
    for (GameMechanic* bot : Bots(*manager)) Finish(bot);
    loop.RunFrames(100);  // 2 s
    if (limit > 0) {
      Finish(player);
      EXPECT_FALSE(manager->FinishedRacers().back().Unfinished());
      EXPECT_EQ(player->FinishRacePosition(), 2);
    }
    loop.RunFrames(500);
    EXPECT_EQ(recorder->playerFinishes, limit > 0 ? 1 : 0);
    EXPECT_EQ(manager->FinishedRacers().size(), limit > 0 ? 3u : 2u);
    EXPECT_FALSE(RaceActions::isPlayerUnfinished);
  }
}

namespace {

/// The race of `RaceManagerTest` (checkpoints at z = 0 and 30, final line at z = 100) with a
/// course guide, a race camera and a wrong-way cue.
class CourseGuideTest : public RaceManagerTest {
protected:
  void BuildGuide() {
    Random::InitState(2);
    Build(2);
    auto* cameraObject = GameObject::Create("Race Camera");
    camera = cameraObject->AddComponent<CameraFollow>();
    camera->target = player->transform();
    camera->rb = player->GetComponent<Rigidbody>();
    camera->courseForward = Vector3::right();
    cue = GameObject::Create("Wrong Way");
    beacon = GameObject::Create("Beacon");
    guide = GameObject::Create("Course Guide")->AddComponent<CourseGuide>();
    guide->raceCamera = camera;
    guide->wrongWayCue = cue;
    guide->beacon = beacon->transform();
    PlaceAt(player, 10);
    StartRace();
  }
  /// Moves the player `perFrame` units along z each frame for `frames` frames.
  void Roll(float perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
      player->transform()->SetPosition(player->transform()->position() + Vector3(0, 0, perFrame));
      loop.RunFrame();
    }
  }

  CameraFollow* camera = nullptr;
  GameObject* cue = nullptr;
  GameObject* beacon = nullptr;
  CourseGuide* guide = nullptr;
};

}  // namespace

TEST_F(CourseGuideTest, WrongWayShowsAfterASecondOfMovingAwayAndNotBefore) {
  BuildGuide();
  EXPECT_FALSE(cue->activeSelf());
  Roll(0.1f, 40);  // toward checkpoint 1 at z = 30
  EXPECT_FALSE(guide->WrongWay());
  Roll(-0.1f, 45);  // 0.9 s away
  EXPECT_FALSE(cue->activeSelf());
  Roll(-0.1f, 10);  // past a second
  EXPECT_TRUE(cue->activeSelf());
  Roll(0.1f, 1);  // turning back clears it at once
  EXPECT_FALSE(cue->activeSelf());

  // Standing still, or creeping back slower than the threshold, never counts.
  Roll(0, 100);
  Roll(-0.004f, 100);
  EXPECT_FALSE(cue->activeSelf());
  // A second away in two halves with a stop between is not a second away.
  Roll(-0.1f, 30);
  Roll(0, 2);
  Roll(-0.1f, 30);
  EXPECT_FALSE(cue->activeSelf());
}

TEST_F(CourseGuideTest, ABeltCarryingThePlayerBackIsNotTheWrongWayUnlessThePlayerPushesAway) {
  // A belt under the player running back toward the start, fast; the race starts on it.
  auto* beltObject = GameObject::Create("Back Belt");
  beltObject->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  beltObject->AddComponent<MeshFilter>();
  auto* belt = beltObject->AddComponent<ConveyorBelt>();
  belt->meshRenderer = beltObject->AddComponent<MeshRenderer>();
  belt->movingSpeed = 6;
  belt->force = 4;
  BuildGuide();
  auto* racer = static_cast<IdleRacer*>(player);
  belt->EnterMovingGround(player->GetComponent<SphereCollider>());
  const float startZ = player->transform()->position().z;
  // Letting go, or pushing on toward the checkpoint, the player is carried (and pushed) back.
  Roll(0, 60);
  racer->SetPush(Vector3::forward());
  Roll(0, 1);
  racer->SetPush(Vector3::zero());
  Roll(0, 60);
  ASSERT_LT(player->transform()->position().z, startZ - 5) << "the belt did not carry the player back";
  EXPECT_FALSE(cue->activeSelf());
  // A push away on the belt, and going back faster than the belt: the player's own going.
  racer->SetPush(Vector3::back());
  Roll(-0.1f, 70);
  EXPECT_TRUE(cue->activeSelf());
  // Off the belt, being pushed back by nothing but one's own motion counts as before.
  belt->ExitMovingGround(player->GetComponent<SphereCollider>());
  racer->SetPush(Vector3::zero());
  player->myBody->SetVelocity(Vector3::zero());
  Roll(0.1f, 1);
  EXPECT_FALSE(cue->activeSelf());
  Roll(-0.1f, 70);
  EXPECT_TRUE(cue->activeSelf());
}

TEST_F(CourseGuideTest, TheCameraTakesTheStretchsDirectionAndTheBeaconStandsOnTheNextCheckpoint) {
  BuildGuide();
  EXPECT_NEAR(Vector3::Angle(camera->courseForward, Vector3::forward()), 0, 1e-3f);
  EXPECT_EQ(beacon->transform()->position(), Vector3(0, 0, 30));
  // Past the last checkpoint the way leads to the final line; the beacon has nothing to mark.
  player->GetComponent<Respawn>()->SetCheckpoint(manager->Checkpoints()[1].get());
  loop.RunFrame();
  EXPECT_FALSE(beacon->activeSelf());
  EXPECT_NEAR(Vector3::Angle(guide->CourseForward(), Vector3::forward()), 0, 1e-3f);
  Finish(player);
  loop.RunFrame();
  EXPECT_FALSE(cue->activeSelf());
}

// Equal keys (racers as far from the line) end in the reverse of their previous order, so two
// rankings in a row swap them back; the racers around them keep their places.
TEST_F(RaceManagerTest, RacersAtTheSameDistanceTakeTheReverseOfTheirPreviousOrder) {
  Random::InitState(1);
  Build(4);
  StartRace();
  std::vector<GameMechanic*> all;
  for (const auto& r : manager->Racers()) all.push_back(r.get());
  PlaceAt(all[0], 90);  // nearest the line
  PlaceAt(all[1], 50);
  PlaceAt(all[2], 50);
  PlaceAt(all[3], 10);
  auto order = [this] {
    std::vector<GameMechanic*> got;
    for (const auto& r : manager->Racers()) got.push_back(r.get());
    return got;
  };
  manager->RankRacers();
  const std::vector<GameMechanic*> first = order();
  ASSERT_EQ(first.front(), all[0]);
  ASSERT_EQ(first.back(), all[3]);
  manager->RankRacers();
  EXPECT_EQ(order(), (std::vector<GameMechanic*>{all[0], first[2], first[1], all[3]})) << "the tied pair swapped";
  manager->RankRacers();
  EXPECT_EQ(order(), first) << "and back";
}

// The HUD's place label in a race with racers: it follows overtakes both ways, and between
// them it is left alone (a label rewritten every frame would overwrite the marker below).
TEST_F(RaceManagerTest, ThePlaceLabelFollowsOvertakesAndIsNotRewrittenBetweenThem) {
  Random::InitState(1);
  Build(3);
  StartRace();
  GameObject* panel = GameObject::Create("Panel");
  auto* place = GameObject::Create("Place", panel->transform())->AddComponent<Text>();
  auto* total = GameObject::Create("Total", panel->transform())->AddComponent<Text>();
  auto* labels = panel->AddComponent<PositionUIController>();
  labels->playerPositionText = Ref<Text>(place);
  labels->totalRacerText = Ref<Text>(total);
  float botZ = 90;
  for (const auto& r : manager->Racers())
    if (r.get() != player) PlaceAt(r.get(), std::exchange(botZ, 20.0f));
  PlaceAt(player, 50);
  loop.RunFrames(6);
  EXPECT_EQ(total->text(), "3");
  EXPECT_EQ(place->text(), "2");

  place->SetText("unchanged");
  loop.RunFrames(6);
  EXPECT_EQ(place->text(), "unchanged") << "the place held, so the label was not written";

  struct Move {
    float z;
    const char* shown;
  };
  for (const Move& m : {Move{95, "1"}, Move{5, "3"}, Move{60, "2"}}) {
    PlaceAt(player, m.z);
    loop.RunFrames(6);
    EXPECT_EQ(place->text(), m.shown) << "at z " << m.z;
  }
}
