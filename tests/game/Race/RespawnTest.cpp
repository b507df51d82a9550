#include "game/Core/GameState.h"
#include "game/Race/CameraFollow.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/PlayerRespawn.h"
#include "game/Race/Respawn.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace roll;

namespace {

// Layer indices; a mask holds one bit per layer, so layer 10 becomes 1u << 10 = 1024.
constexpr int kCheckpointLayer = 10;
constexpr int kKillLayer = 11;
constexpr int kOtherLayer = 12;

class RespawnTest : public ::testing::Test {
protected:
  RespawnTest() {
    Clean();
    AudioSystem::SetBackend(&audio);
    clip = AudioClip::Create("checkpoint", 0.5f);
  }
  ~RespawnTest() override { Clean(); }
  static void Clean() { ResetGameState(); }

  /// A racer body without gravity at `position`, carrying R (Respawn or PlayerRespawn).
  template <class R>
  R* MakeRacer(Vector3 position) {
    auto* go = GameObject::Create("Racer");
    // Left inactive so the caller can attach more, such as an audio source, and the respawn
    // component first wakes with its masks in place.
    go->SetActive(false);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    go->AddComponent<SphereCollider>();
    auto* respawn = go->AddComponent<R>();
    respawn->checkPointMasks = LayerMask{1u << kCheckpointLayer};
    respawn->killerMasks = LayerMask{1u << kKillLayer};
    return respawn;
  }

  /// A checkpoint volume across the track at z, with its spawn point 1 unit before it.
  Checkpoint* MakeCheckpoint(int id, float z, int layer = kCheckpointLayer) {
    auto* go = GameObject::Create("Checkpoint");
    go->SetLayer(layer);
    go->transform()->SetPosition({0, 0, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({20, 4, 1});
    box->SetIsTrigger(true);
    auto* spawn = GameObject::Create("Spawn", go->transform());
    spawn->transform()->SetPosition({0, 1, z - 1});
    // The id goes into the yaw, so checkpoint 3 faces 33 degrees and a rotation check can tell a
    // copied spawn rotation from an untouched one.
    spawn->transform()->SetRotation(Quaternion::Euler(0, 30 + id, 0));
    auto* checkpoint = go->AddComponent<Checkpoint>();
    checkpoint->spawnLocation = spawn->transform();
    checkpoint->SetCheckpointID(id);
    return checkpoint;
  }

  int OneShots() const {
    return static_cast<int>(std::count_if(audio.calls().begin(), audio.calls().end(),
                                          [](const AudioCall& c) { return c.op == AudioCall::Op::PlayOneShot; }));
  }

  RecordingAudioBackend audio;
  std::unique_ptr<AudioClip> clip;
  FixedStepClock clock{0.02};
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(RespawnTest, CheckpointOnlyMovesForwardAndSoundsOnEachChange) {
  auto* racer = MakeRacer<PlayerRespawn>({0, 0, -50});
  auto* source = racer->gameObject()->AddComponent<AudioSource>();
  racer->audioSource = source;
  racer->checkpointClip = clip.get();
  racer->gameObject()->SetActive(true);
  Checkpoint* checkpoints[4];
  for (int i = 0; i < 4; ++i) checkpoints[i] = MakeCheckpoint(i, 10.0f * (i + 1));

  // The race manager hands out the first checkpoint directly, without a sound.
  racer->SetCurrentCheckpoint(checkpoints[0]);
  struct Step {
    int offered;
    bool accepted;
    int current;
  };
  // Acceptance needs a higher id, not the next one: from 1 the racer may jump to 3, after which 2,
  // 3 and 0 are refused. The sound count is compared after refused offers too, so they must stay
  // silent.
  const Step steps[] = {{0, false, 0}, {1, true, 1}, {3, true, 3}, {2, false, 3}, {3, false, 3}, {0, false, 3}};
  int sounds = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.offered);
    EXPECT_EQ(racer->SetCheckpoint(checkpoints[s.offered]), s.accepted);
    EXPECT_EQ(racer->CurrentCheckpoint(), checkpoints[s.current]);
    if (s.accepted) ++sounds;
    EXPECT_EQ(OneShots(), sounds);
  }
}

// Covers the case of no current checkpoint: treating it like id 0 would refuse the first
// checkpoint, which has id 0 itself.
TEST_F(RespawnTest, FirstCheckpointOfferedToAFreshRacerIsTaken) {
  auto* racer = MakeRacer<Respawn>({0, 0, -50});
  racer->gameObject()->SetActive(true);
  Checkpoint* first = MakeCheckpoint(0, 10);
  EXPECT_TRUE(racer->SetCheckpoint(first));
  EXPECT_EQ(racer->CurrentCheckpoint(), first);
}

TEST_F(RespawnTest, MissingClipOrSourceSilencesTheSoundOnly) {
  auto* racer = MakeRacer<PlayerRespawn>({0, 0, -50});
  racer->gameObject()->SetActive(true);
  Checkpoint* a = MakeCheckpoint(1, 10);
  Checkpoint* b = MakeCheckpoint(2, 20);
  EXPECT_TRUE(racer->SetCheckpoint(a));
  racer->audioSource = racer->gameObject()->AddComponent<AudioSource>();
  EXPECT_TRUE(racer->SetCheckpoint(b));
  EXPECT_EQ(racer->CurrentCheckpoint(), b);
  EXPECT_EQ(OneShots(), 0);
}

TEST_F(RespawnTest, PassingVolumesSetsOnlyCheckpointsOnTheCheckpointLayers) {
  auto* racer = MakeRacer<Respawn>({0, 0, 0});
  racer->gameObject()->SetActive(true);
  Checkpoint* start = MakeCheckpoint(0, -5);
  racer->SetCurrentCheckpoint(start);
  // Id 5 is above the 2 of the checkpoint at z = 30; had this one been taken, that one would be
  // refused as well.
  MakeCheckpoint(5, 10, kOtherLayer);  // a checkpoint outside the masks
  // A volume on the checkpoint layer without a checkpoint on it is passed harmlessly.
  auto* bare = GameObject::Create("Bare volume");
  bare->SetLayer(kCheckpointLayer);
  bare->transform()->SetPosition({0, 0, 20});
  bare->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Checkpoint* ahead = MakeCheckpoint(2, 30);

  // At 20 units per second a 0.02 s step covers 0.4 units, so the racer cannot jump over a
  // checkpoint volume 1 unit deep. Stopping past 25 checks the first two volumes before the one at
  // 30 comes into play.
  racer->GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  loop.RunUntil([&] { return racer->transform()->position().z > 25; }, 200);
  EXPECT_EQ(racer->CurrentCheckpoint(), start);
  loop.RunUntil([&] { return racer->transform()->position().z > 35; }, 200);
  EXPECT_EQ(racer->CurrentCheckpoint(), ahead);
}

TEST_F(RespawnTest, KillLayerPutsTheRacerOnTheSpawnPointAtRest) {
  auto* racer = MakeRacer<Respawn>({0, 10, 0});
  racer->gameObject()->SetActive(true);
  Checkpoint* checkpoint = MakeCheckpoint(3, -20);
  racer->SetCurrentCheckpoint(checkpoint);
  auto* lava = GameObject::Create("Lava");
  lava->SetLayer(kKillLayer);
  lava->transform()->SetPosition({0, -0.5f, 0});
  lava->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

  auto* body = racer->GetComponent<Rigidbody>();
  // The fall takes about a third of a second, with a drift of about 1 unit in x and 1.3 in z, so
  // the racer still lands on the lava.
  body->SetVelocity({3, -30, 4});
  body->SetAngularVelocity({5, 2, -7});
  const Transform* spawn = checkpoint->spawnLocation.get();
  ASSERT_TRUE(loop.RunUntil([&] { return racer->transform()->position() == spawn->position(); }, 100));
  EXPECT_EQ(racer->transform()->rotation(), spawn->rotation());
  EXPECT_EQ(body->velocity(), Vector3::zero());
  EXPECT_EQ(body->angularVelocity(), Vector3::zero());
  EXPECT_EQ(racer->CurrentCheckpoint(), checkpoint);
  // With gravity off, leftover velocity would show as movement: 30 units per second over 5 frames
  // would be 3 units.
  loop.RunFrames(5);
  EXPECT_EQ(racer->transform()->position(), spawn->position());
}

TEST_F(RespawnTest, KillLayersSetAfterTheComponentWokeStillSendTheRacerBack) {
  // The racer rolls over ordinary ground onto a kill floor; its respawn component was added to
  // the live racer and given its layers only afterwards.
  auto* go = GameObject::Create("Racer");
  go->transform()->SetPosition({0, 0.5f, -3});
  auto* body = go->AddComponent<Rigidbody>();
  body->SetSleepingEnabled(false);
  go->AddComponent<SphereCollider>();
  auto* racer = go->AddComponent<Respawn>();
  racer->checkPointMasks = LayerMask{1u << kCheckpointLayer};
  racer->killerMasks = LayerMask{1u << kKillLayer};
  Checkpoint* checkpoint = MakeCheckpoint(1, -20);
  racer->SetCurrentCheckpoint(checkpoint);
  auto* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -0.5f, -3});
  ground->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  auto* lava = GameObject::Create("Lava");
  lava->SetLayer(kKillLayer);
  // Ground covers z = -5 to -1 and lava z = -1 to 7, both with their top at y = 0, so the racer
  // rolls from one to the other without a drop, after about 2 units.
  lava->transform()->SetPosition({0, -0.5f, 3});
  lava->AddComponent<BoxCollider>()->SetSize({4, 1, 8});

  loop.RunFrames(10);
  EXPECT_EQ(racer->RespawnCount(), 0) << "ordinary ground does not send the racer back";
  body->SetVelocity({0, 0, 6});
  ASSERT_TRUE(loop.RunUntil([&] { return racer->RespawnCount() > 0; }, 100));
  EXPECT_EQ(racer->RespawnCount(), 1);
}

TEST_F(RespawnTest, RacerWithoutACheckpointIgnoresKillLayers) {
  auto* racer = MakeRacer<Respawn>({0, 3, 0});
  racer->gameObject()->SetActive(true);
  auto* lava = GameObject::Create("Lava");
  lava->SetLayer(kKillLayer);
  lava->transform()->SetPosition({0, -0.5f, 0});
  lava->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  auto* body = racer->GetComponent<Rigidbody>();
  body->SetUseGravity(true);
  // These 2.4 s are enough to fall the 2.5 units and settle. With no checkpoint there is no place
  // to send the racer, so the lava acts as plain floor.
  loop.RunFrames(120);
  // It fell onto the lava and lies there.
  EXPECT_NEAR(racer->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(racer->CurrentCheckpoint(), nullptr);
}

TEST_F(RespawnTest, TheRaceCameraTurnsToTheSpawnPointsForwardAtARespawn) {
  auto* racer = MakeRacer<Respawn>({0, 3, 0});
  racer->gameObject()->SetActive(true);
  Checkpoint* checkpoint = MakeCheckpoint(2, -20);
  checkpoint->spawnLocation->SetRotation(Quaternion::Euler(0, 90, 0));  // the way on is +x
  racer->SetCurrentCheckpoint(checkpoint);
  auto* lava = GameObject::Create("Lava");
  lava->SetLayer(kKillLayer);
  lava->transform()->SetPosition({0, -0.5f, 0});
  lava->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  auto* camera = GameObject::Create("Race Camera")->AddComponent<CameraFollow>();
  camera->target = racer->transform();
  camera->rb = racer->GetComponent<Rigidbody>();
  camera->minVelocity = 1.5f;
  camera->min = 1.5f;
  camera->max = 8;
  camera->cameraX = 36;
  camera->_distanceFromTarget = 14;

  // Falling while rolling toward -x: the camera heads that way.
  racer->GetComponent<Rigidbody>()->SetVelocity({-6, -12, 0});
  loop.RunFrame();
  // Drops the vertical part, since the camera looks 36 degrees down: the unflattened forward has a
  // horizontal length of only cos 36° ≈ 0.81, below the limits checked here.
  auto heading = [&] {
    const Vector3 f = camera->transform()->forward();
    return Vector3(f.x, 0, f.z).normalized();
  };
  EXPECT_LT(heading().x, -0.9f);
  ASSERT_TRUE(loop.RunUntil([&] { return racer->RespawnCount() == 1; }, 100));
  // RunUntil stops once the respawn is counted; the camera gets one more frame to take up the new
  // heading. The racer is at rest by then, so the heading comes from the spawn point and not from
  // its motion.
  loop.RunFrame();
  EXPECT_GT(heading().x, 0.99f) << "a forward push now leads on from the checkpoint, not back into the hole";
  loop.RunFrames(30);
  EXPECT_GT(heading().x, 0.99f) << "standing still keeps that heading";
  EXPECT_EQ(racer->RespawnCount(), 1);
}
