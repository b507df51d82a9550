#include "game/Core/GameState.h"
#include "game/Obstacles/Mover.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishLine.h"
#include "game/Race/PlayerRespawn.h"
#include "game/Race/Respawn.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

using namespace roll;

namespace {

// The test picks objects by their order here, so a reordering changes what it checks. Spawn is a
// child and not counted among the four roots. In `/Player#AudioSource` the part after `#` selects
// a component on the object that the path leads to.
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
  // A loaded racer starts with no checkpoint; that is race state and not part of the scene text.
  EXPECT_EQ(respawn->CurrentCheckpoint(), nullptr);

  auto* player = roots[3]->GetComponent<PlayerRespawn>();
  EXPECT_EQ(player->killerMasks, LayerMask::GetMask("Kill"));
  EXPECT_EQ(player->audioSource.get(), roots[3]->GetComponent<AudioSource>());
  EXPECT_FALSE(player->checkpointClip);
  // Without a clip the checkpoint still changes, silently.
  EXPECT_TRUE(player->SetCheckpoint(checkpoint));
}

// The worlds as the generator writes them: a lowered gate door stays within the deck under it,
// and the finish line is one even band of squares across the track, drawn over the lane lines.
TEST_F(RaceContentTest, EveryWorldKeepsItsDoorsInTheDeckAndItsFinishLineWhole) {
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE("world " + std::to_string(number));
    Clean();
    Scene* scene = World::Get().CreateScene("test", "test.json", -1);
    World::Get().SetActiveScene(scene);
    const std::string path = "templates/worlds/world" + std::to_string(number) + ".json";
    GameObject* world = Instantiate(*ContentLoader::Get().LoadTemplate(path));
    ASSERT_NE(world, nullptr);
    const auto renderers = world->GetComponentsInChildren<MeshRenderer>(true);
    const int ground = LayerMask::NameToLayer("Ground");

    int doors = 0;
    for (const Mover* mover : world->GetComponentsInChildren<Mover>(true)) {
      Transform* door = mover->objectTransform.get();
      ASSERT_NE(door, nullptr);
      float lowest = 1e9f;
      for (const MeshRenderer* panel : door->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        lowest = std::min(lowest, panel->bounds().min().y + mover->moveVector.y);
      const Vector3 at = door->position();
      float deckBottom = 1e9f;
      for (const MeshRenderer* r : renderers) {
        const Bounds b = r->bounds();
        if (r->gameObject()->layer() == ground && at.x > b.min().x && at.x < b.max().x && at.z > b.min().z &&
            at.z < b.max().z && b.max().y <= 0.01f)
          deckBottom = std::min(deckBottom, b.min().y);
      }
      EXPECT_GE(lowest, deckBottom - 1e-3f) << door->gameObject()->name() << " pokes out under its deck";
      ++doors;
    }
    EXPECT_GT(doors, 0);

    Transform* finish = world->transform()->Find("Finish");
    ASSERT_NE(finish, nullptr);
    float laneTop = -1e9f;
    if (Transform* lines = world->transform()->Find("Track/Lane Lines"))
      for (const MeshRenderer* line : lines->gameObject()->GetComponentsInChildren<MeshRenderer>())
        laneTop = std::max(laneTop, line->bounds().max().y);
    Bounds band;
    float area = 0;
    int squares = 0;
    for (int i = 0; i < finish->childCount(); ++i) {
      Transform* child = finish->GetChild(i);
      if (child->gameObject()->name().rfind("Check", 0) != 0) continue;
      const Bounds b = child->GetComponent<MeshRenderer>()->bounds();
      band = squares++ ? Bounds::MinMax(Vector3::Min(band.min(), b.min()), Vector3::Max(band.max(), b.max())) : b;
      area += b.size().x * b.size().z;
      EXPECT_GT(b.max().y, laneTop) << child->gameObject()->name() << " under a lane line";
    }
    ASSERT_GT(squares, 0);
    // Squares that tile their band leave no gap and no step in it.
    EXPECT_NEAR(area, band.size().x * band.size().z, 1e-2f);
    EXPECT_NEAR(band.min().x, -6, 1e-3f);
    EXPECT_NEAR(band.max().x, 6, 1e-3f);
  }
}
