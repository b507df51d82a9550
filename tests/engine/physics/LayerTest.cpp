/*
 * Checks that the layer collision matrix decides which objects touch, and that it can be read from
 * a JSON file. The first two tests set an ignored pair in code and watch balls fall through or
 * rest on boxes. The last loads one good file and one with an unknown layer name, which must be
 * refused with its exact place.
 */
#include "PhysicsFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace roll;

namespace {

constexpr int kPlayer = 8;
constexpr int kGround = 10;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. The caller removes the file.
std::string WriteFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherCollideNorTrigger) {
  Physics::IgnoreLayerCollision(kPlayer, kGround);
  // The pair was set as player and ground and is read the other way round, because the order must
  // not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kPlayer));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kPlayer));

  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))->SetLayer(kGround);
  GameObject* gate = Box("Gate", Vector3(0, -3, 0), Vector3(10, 1, 10));
  gate->SetLayer(kGround);
  gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<HookLog>();
  Rigidbody* ghost = Ball("Ghost", Vector3(0, 1, 0));
  ghost->gameObject()->SetLayer(kPlayer);
  auto* ghostLog = ghost->gameObject()->AddComponent<HookLog>();
  Rigidbody* solid = Ball("Solid", Vector3(3, 1, 0));

  Steps(60);
  // Sixty steps are 1.2 s, a free fall of about 7 m from y = 1, which ends below the gate's
  // underside at -3.5.
  EXPECT_LT(ghost->position().y, -5) << "fell through the floor and the gate";
  EXPECT_TRUE(ghostLog->entries.empty());
  EXPECT_TRUE(gateLog->entries.empty());
  // Solid keeps its default layer and rests on the same floor, so only the ignored pair is let
  // through.
  EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);

  // Colliding again from the next step, even for objects already overlapping.
  Physics::IgnoreLayerCollision(kPlayer, kGround, false);
  // Ghost is put at the gate's centre and held still there, so one enter and no exit is expected.
  ghost->SetPosition(Vector3(0, -3, 0));
  ghost->SetUseGravity(false);
  ghost->SetVelocity(Vector3());
  Steps(2);
  EXPECT_EQ(gateLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Ghost"}));
}

TEST_F(PhysicsTest, ALayerChangeAppliesAtTheNextStep) {
  Physics::IgnoreLayerCollision(kPlayer, kGround);
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))->SetLayer(kGround);
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  Steps(10);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  // The ball is already resting on the floor, so the change has to end a live contact. In 30 steps
  // it then falls about 1.8 m.
  ball->gameObject()->SetLayer(kPlayer);
  Steps(30);
  EXPECT_LT(ball->position().y, -0.5f);
}

TEST_F(PhysicsTest, TheCollisionMatrixLoadsFromTheLayerSettings) {
  // The names are registered here because the second file uses Ground without listing it, yet only
  // Nobody is to be refused.
  Layers::SetName(kPlayer, "Player");
  Layers::SetName(9, "Bot");
  Layers::SetName(kGround, "Ground");
  std::string good = WriteFile("roll_physics_layers.json", R"({
  "layers": {"8": "Player", "9": "Bot", "10": "Ground"},
  "ignoreCollisions": [["Player", "Bot"], ["Bot", "Bot"]]
})");
  Physics::LoadCollisionMatrix(good);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kGround));

  std::string bad = WriteFile("roll_physics_bad_layers.json", R"({
  "layers": {"8": "Player"},
  "ignoreCollisions": [["Player", "Ground"], ["Player", "Nobody"]]
})");
  try {
    Physics::LoadCollisionMatrix(bad);
    ADD_FAILURE() << "an unknown layer name must be refused";
  } catch (const ContentError& e) {
    // Indices count from zero: the second pair, second name.
    EXPECT_EQ(e.location(), "/ignoreCollisions/1/1");
    EXPECT_EQ(e.line(), 3);
    EXPECT_NE(e.reason().find("Nobody"), std::string::npos);
  }
  Layers::Clear();
  std::remove(good.c_str());
  std::remove(bad.c_str());
}
