#include "game/Core/GameState.h"
#include "game/Obstacles/CollisionDetector.h"
#include "game/Obstacles/FakeTile.h"
#include "game/Obstacles/TriggerDetector.h"
#include "game/Obstacles/WNDRotator.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// A reference is a path from the scene's root; "#Type" after it picks a component of that object.
// The CollisionDetector is given no exit event, so an event left out can be checked too.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Tile", "components": [
    { "type": "BoxCollider", "isTrigger": true },
    { "type": "FakeTile", "mask": ["Player", "Bot"], "isFake": false, "myCollider": "/Tile#BoxCollider",
      "visual": "/Tile/Visual", "normalTileModel": "/Tile/Normal", "realTileModel": "/Tile/Real",
      "disapperEffect": "/Tile/Effect#ParticleSystem", "fakeObstacle": "/Tile/Fake",
      "realObstacle": "/Tile/RealObstacle" } ],
    "children": [ { "name": "Visual" }, { "name": "Normal" }, { "name": "Real" }, { "name": "Fake" },
                  { "name": "RealObstacle" },
                  { "name": "Effect", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] } ] },
  { "name": "Relays", "components": [
    { "type": "CollisionTest" },
    { "type": "CollisionDetector",
      "collisionEnterEvent": [ { "target": "/Relays#CollisionTest", "operation": "DebugTest" } ] },
    { "type": "TriggerDetector",
      "triggerEnterEvent": [ { "target": "/Relays#CollisionTest", "operation": "DebugTest" } ],
      "triggerExitEvent": [ { "target": "/Relays#CollisionTest", "operation": "DebugTest" } ] },
    { "type": "WNDRotator", "rotationSpeed": [0, 2, 0] },
    { "type": "LookCamera" } ] } ] })";

class ObstacleContentTest : public ::testing::Test {
protected:
  ObstacleContentTest() {
    Clean();
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~ObstacleContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }
  static void Clean() { ResetGameState(); }
};

}  // namespace

TEST_F(ObstacleContentTest, ScenesSetTheTileAndWireTheRelays) {
  Scene* scene = World::Get().CreateScene("test", "test.json", -1);
  World::Get().SetActiveScene(scene);
  auto roots = ContentLoader::Get().BuildSceneText(kScene, "test.json", *scene);
  World::Get().Wake(roots);
  // The checks below index both roots, so a wrong count has to end the test here.
  ASSERT_EQ(roots.size(), 2u);

  auto* tile = roots[0]->GetComponent<FakeTile>();
  EXPECT_EQ(tile->mask, LayerMask::GetMask("Player", "Bot"));
  EXPECT_FALSE(tile->isFake);
  EXPECT_EQ(tile->myCollider.get(), roots[0]->GetComponent<Collider>());
  EXPECT_EQ(tile->visual->name(), "Visual");
  EXPECT_EQ(tile->normalTileModel->name(), "Normal");
  EXPECT_EQ(tile->realTileModel->name(), "Real");
  EXPECT_EQ(tile->fakeObstacle->name(), "Fake");
  EXPECT_EQ(tile->realObstacle->name(), "RealObstacle");
  ASSERT_TRUE(tile->disapperEffect);
  EXPECT_EQ(tile->disapperEffect->gameObject()->name(), "Effect");

  EXPECT_EQ(roots[1]->GetComponent<WNDRotator>()->rotationSpeed, Vector3(0, 2, 0));
  auto* collisions = roots[1]->GetComponent<CollisionDetector>();
  auto* triggers = roots[1]->GetComponent<TriggerDetector>();
  EXPECT_EQ(collisions->collisionEnterEvent.listenerCount(), 1);
  EXPECT_EQ(collisions->collisionExitEvent.listenerCount(), 0);
  // The capture starts after building and waking, so it holds just what the two calls below log:
  // one record for each event's single listener.
  log::Capture capture;
  triggers->triggerEnterEvent.Invoke(nullptr);
  triggers->triggerExitEvent.Invoke(nullptr);
  ASSERT_EQ(capture.records().size(), 2u);
  EXPECT_EQ(capture.records()[1].text, "Test");
}
