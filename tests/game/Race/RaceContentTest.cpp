#include "game/Core/GameState.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishLine.h"
#include "game/Race/PlayerRespawn.h"
#include "game/Race/Respawn.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "CP0", "layer": "Checkpoint", "components": [
    { "type": "BoxCollider", "isTrigger": true },
    { "type": "Checkpoint", "spawnLocation": "/CP0/Spawn" } ],
    "children": [ { "name": "Spawn", "position": [0, 1, -2] } ] },
  { "name": "Finish", "layer": "Finish", "components": [
    { "type": "BoxCollider", "isTrigger": true },
    { "type": "FinishLine", "finishLayerMask": ["Player", "Bot"] } ] },
  { "name": "Bot", "components": [
    { "type": "Rigidbody" },
    { "type": "Respawn", "checkPointMasks": ["Checkpoint"], "killerMasks": ["Kill", "Water"] } ] },
  { "name": "Player", "components": [
    { "type": "Rigidbody" },
    { "type": "AudioSource" },
    { "type": "PlayerRespawn", "checkPointMasks": ["Checkpoint"], "killerMasks": ["Kill"],
      "audioSource": "/Player#AudioSource" } ] } ] })";

class RaceContentTest : public ::testing::Test {
protected:
  RaceContentTest() {
    Clean();
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~RaceContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }
  static void Clean() { ResetGameState(); }
};

}  // namespace

TEST_F(RaceContentTest, ScenesSetEveryCheckpointFieldByName) {
  Scene* scene = World::Get().CreateScene("test", "test.json", -1);
  World::Get().SetActiveScene(scene);
  auto roots = ContentLoader::Get().BuildSceneText(kScene, "test.json", *scene);
  World::Get().Wake(roots);
  ASSERT_EQ(roots.size(), 4u);

  auto* checkpoint = roots[0]->GetComponent<Checkpoint>();
  EXPECT_EQ(checkpoint->spawnLocation->gameObject()->name(), "Spawn");
  EXPECT_EQ(roots[1]->GetComponent<FinishLine>()->finishLayerMask, LayerMask::GetMask("Player", "Bot"));

  auto* respawn = roots[2]->GetComponent<Respawn>();
  EXPECT_EQ(respawn->checkPointMasks, LayerMask::GetMask("Checkpoint"));
  EXPECT_EQ(respawn->killerMasks, LayerMask::GetMask("Kill", "Water"));
  EXPECT_EQ(respawn->CurrentCheckpoint(), nullptr);

  auto* player = roots[3]->GetComponent<PlayerRespawn>();
  EXPECT_EQ(player->killerMasks, LayerMask::GetMask("Kill"));
  EXPECT_EQ(player->audioSource.get(), roots[3]->GetComponent<AudioSource>());
  EXPECT_FALSE(player->checkpointClip);
  // Without a clip the checkpoint still changes, silently.
  EXPECT_TRUE(player->SetCheckpoint(checkpoint));
}
