#include "game/Core/GameState.h"
#include "game/Racers/BotMechanic.h"
#include "game/Racers/PlayerMechanic.h"
#include "game/Racers/SwipeControls.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// A path such as "/Bot#Rigidbody" names a component on an object, while "/Bot/Gyroscope" names the
// object and can fill a Transform field as well as a GameObject one. The bot spells out values
// that differ from the defaults, such as maxVelocity 12 instead of 10, so a field that was skipped
// would show. The player leaves several fields out to let the defaults through.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Bot", "layer": "Bot", "position": [0, 0.5, 0], "components": [
    { "type": "Rigidbody", "useGravity": false },
    { "type": "SphereCollider" },
    { "type": "MassCenter", "myRig": "/Bot#Rigidbody", "centerOfMass": "/Bot/Balance" },
    { "type": "BotMechanic", "myBody": "/Bot#Rigidbody", "moveSpeed": 3, "forceMode": "VelocityChange",
      "maxVelocity": 12, "visual": "/Bot/Visual", "gyroscope": "/Bot/Gyroscope", "checkerOffset": [0, -0.5, 0],
      "checkerRadius": 1, "groundLayers": ["Ground"],
      "obstacleSensors": ["/Bot/Gyroscope/Left", "/Bot/Gyroscope/Right"], "obstacleMask": ["Obstacle", "Wall"],
      "obstacleSensorDistance": 6, "leftGroundSensors": ["/Bot/Gyroscope/Left"], "frontGroundSensors": [],
      "rightGroundSensors": ["/Bot/Gyroscope/Right"], "groundMask": ["Ground"], "groundSensorDistance": 3,
      "minInputTime": 0.2, "maxInputTime": 0.3, "swipeSensevity": 1.5 } ],
    "children": [
      { "name": "Visual" },
      { "name": "Gyroscope", "children": [ { "name": "Left" }, { "name": "Right" } ] },
      { "name": "Balance", "position": [0, -0.2, 0.1] } ] },
  { "name": "Player", "layer": "Player", "components": [
    { "type": "Rigidbody" },
    { "type": "SphereCollider" },
    { "type": "SwipeControls" },
    { "type": "PlayerMechanic", "myBody": "/Player#Rigidbody", "swipe": "/Player#SwipeControls",
      "visual": "/Player/Visual", "gyroscope": "/Player/Gyroscope", "swipeSensevity": 2, "mobile": true } ],
    "children": [ { "name": "Visual" }, { "name": "Gyroscope" } ] } ] })";

class RacerContentTest : public ::testing::Test {
protected:
  RacerContentTest() {
    Clean();
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~RacerContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }
  static void Clean() { ResetGameState(); }
  std::vector<GameObject*> Load(const char* json) {
    Scene* scene = World::Get().CreateScene("test", "test.json", -1);
    World::Get().SetActiveScene(scene);
    auto roots = ContentLoader::Get().BuildSceneText(json, "test.json", *scene);
    World::Get().Wake(roots);
    return roots;
  }
};

}  // namespace

TEST_F(RacerContentTest, ScenesSetEveryRacerFieldByName) {
  auto roots = Load(kScene);
  // Stops the test here on a wrong count, because the lines below index into roots.
  ASSERT_EQ(roots.size(), 2u);
  auto* bot = roots[0]->GetComponent<BotMechanic>();
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->myBody.get(), roots[0]->GetComponent<Rigidbody>());
  EXPECT_EQ(bot->moveSpeed, 3);
  EXPECT_EQ(bot->forceMode, ForceMode::VelocityChange);
  EXPECT_EQ(bot->maxVelocity, 12);
  EXPECT_EQ(bot->visual->name(), "Visual");
  EXPECT_EQ(bot->gyroscope->gameObject()->name(), "Gyroscope");
  EXPECT_EQ(bot->checkerOffset, Vector3(0, -0.5f, 0));
  EXPECT_EQ(bot->checkerRadius, 1);
  EXPECT_EQ(bot->groundLayers, LayerMask::GetMask("Ground"));
  ASSERT_EQ(bot->obstacleSensors.size(), 2u);
  // Checks the second entry by name, so the list must keep the order of the text, not just its
  // length.
  EXPECT_EQ(bot->obstacleSensors[1]->gameObject()->name(), "Right");
  EXPECT_EQ(bot->obstacleMask, LayerMask::GetMask("Obstacle", "Wall"));
  EXPECT_EQ(bot->obstacleSensorDistance, 6);
  EXPECT_EQ(bot->leftGroundSensors.size(), 1u);
  EXPECT_TRUE(bot->frontGroundSensors.empty());
  EXPECT_EQ(bot->rightGroundSensors.size(), 1u);
  EXPECT_EQ(bot->groundMask, LayerMask::GetMask("Ground"));
  EXPECT_EQ(bot->groundSensorDistance, 3);
  EXPECT_FLOAT_EQ(bot->minInputTime, 0.2f);
  EXPECT_FLOAT_EQ(bot->maxInputTime, 0.3f);
  EXPECT_FLOAT_EQ(bot->swipeSensevity, 1.5f);
  // Not a field of the bot: the value is the position of the Balance child, carried to the body by
  // MassCenter, so it also shows that the component did its work.
  EXPECT_EQ(bot->myBody->centerOfMass(), Vector3(0, -0.2f, 0.1f));

  auto* player = roots[1]->GetComponent<PlayerMechanic>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->swipe.get(), roots[1]->GetComponent<SwipeControls>());
  EXPECT_EQ(player->swipeSensevity, 2);
  // The device's choice replaces the saved value at creation: keys on a desktop.
  EXPECT_FALSE(player->mobile);
  // The text gives the player no forceMode, maxVelocity or checkerRadius, so these three pin the
  // defaults in the code. Changing a default changes every saved scene that omits the field.
  EXPECT_EQ(player->forceMode, ForceMode::Force);
  EXPECT_EQ(player->maxVelocity, 10);
  EXPECT_EQ(player->checkerRadius, 2);
}
