/*
 * Rolls balls into a tile trigger and checks which of its parts end up switched on or off, for a
 * fake and for a real tile. Each test builds one tile, sends in balls on a chosen layer and steps
 * the loop until the tile reports itself checked or a set number of frames has passed. A ball
 * outside the mask must leave the tile as it was, and the first ball on the mask's layer settles
 * its state.
 */
#include "ObstacleScene.h"

#include "game/Obstacles/FakeTile.h"

#include "engine/render/ParticleSystem.h"

using namespace roll;

namespace {

constexpr int kRacerLayer = 8;
constexpr int kOtherLayer = 9;

class FakeTileTest : public ObstacleScene {
protected:
  /// A tile trigger at the origin with every part it switches, in its unrevealed state.
  FakeTile* MakeTile(bool fake) {
    auto* go = GameObject::Create("Tile");
    // Inactive until the fields are set, so that activation finds the parts already assigned.
    go->SetActive(false);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetIsTrigger(true);
    auto part = [&](const char* name, bool active) {
      auto* child = GameObject::Create(name, go->transform());
      child->SetActive(active);
      return child;
    };
    auto* tile = go->AddComponent<FakeTile>();
    // Only bit 8 is set, so layer 9 falls outside the mask.
    tile->mask = LayerMask{1u << kRacerLayer};
    tile->isFake = fake;
    tile->myCollider = box;
    tile->visual = part("Visual", true);
    tile->normalTileModel = part("Normal model", true);
    tile->realTileModel = part("Real model", false);
    tile->fakeObstacle = part("Fake obstacle", false);
    tile->realObstacle = part("Real obstacle", true);
    auto* effect = part("Effect", true)->AddComponent<ParticleSystem>();
    // With this off, a playing effect can only mean that the tile started it.
    effect->playOnAwake = false;
    tile->disapperEffect = effect;
    go->SetActive(true);
    return tile;
  }
  /// A ball rolling across the tile from -x.
  Rigidbody* SendBall(int layer, float z = 0) { return MakeBall({-6, 0, z}, {10, 0, 0}, layer); }
};

}  // namespace

TEST_F(FakeTileTest, FakeTileStaysForOtherLayersAndVanishesForTheMask) {
  FakeTile* tile = MakeTile(true);
  SendBall(kOtherLayer);
  loop.RunFrames(80);
  EXPECT_FALSE(tile->CheckedTile());
  EXPECT_TRUE(tile->visual->activeSelf());
  EXPECT_TRUE(tile->myCollider->enabled());
  EXPECT_FALSE(tile->disapperEffect->isPlaying());

  // The same tile is used again: the ignored ball must not have used up its one reveal.
  SendBall(kRacerLayer);
  ASSERT_TRUE(loop.RunUntil([&] { return tile->CheckedTile(); }, 80));
  EXPECT_TRUE(tile->fakeObstacle->activeSelf());
  EXPECT_FALSE(tile->visual->activeSelf());
  EXPECT_FALSE(tile->myCollider->enabled());
  EXPECT_TRUE(tile->disapperEffect->isPlaying());
  // The look of a real tile is left alone.
  EXPECT_TRUE(tile->normalTileModel->activeSelf());
  EXPECT_TRUE(tile->realObstacle->activeSelf());
}

TEST_F(FakeTileTest, TwoRacersInOneStepRevealItOnce) {
  FakeTile* tile = MakeTile(true);
  SendBall(kRacerLayer, -1);
  // Equal x and speed bring both balls to the box together, and z of −1 and 1 lies within its ±2.
  SendBall(kRacerLayer, 1);
  ASSERT_TRUE(loop.RunUntil([&] { return tile->CheckedTile(); }, 80));
  loop.RunFrames(1);
  EXPECT_FALSE(tile->visual->activeSelf());
  EXPECT_EQ(tile->disapperEffect->particleCount(), tile->disapperEffect->burstCount);
}

TEST_F(FakeTileTest, RealTileKeepsItsRealLook) {
  FakeTile* tile = MakeTile(false);
  SendBall(kRacerLayer);
  loop.RunFrames(80);
  EXPECT_TRUE(tile->CheckedTile());
  EXPECT_FALSE(tile->realObstacle->activeSelf());
  EXPECT_FALSE(tile->normalTileModel->activeSelf());
  EXPECT_TRUE(tile->realTileModel->activeSelf());
  EXPECT_TRUE(tile->myCollider->enabled());
  EXPECT_TRUE(tile->visual->activeSelf());

  // Later racers change nothing, even if the look was put back by something else.
  tile->normalTileModel->SetActive(true);
  // The collider is still enabled, so this ball does enter the trigger; only the tile's checked
  // state keeps the look from being switched again.
  SendBall(kRacerLayer);
  loop.RunFrames(80);
  EXPECT_TRUE(tile->normalTileModel->activeSelf());
  EXPECT_TRUE(tile->realTileModel->activeSelf());
}
