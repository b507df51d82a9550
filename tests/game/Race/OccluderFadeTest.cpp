#include "game/Core/GameState.h"
#include "game/Race/OccluderFade.h"
#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

constexpr int kWall = 15;
constexpr int kGround = 10;

class IdleRacer : public GameMechanic {
protected:
  void HandleInputs() override {}
  void Move() override {}
};

/// A ball at the origin seen by a camera 10 units behind and 7 up, the way the race camera
/// sees the player; boxes are placed around them. The fade runs once per frame.
class OccluderFadeTest : public ::testing::Test {
protected:
  OccluderFadeTest() {
    Clean();
    ball = GameObject::Create("Ball");
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 7.5f, -10});
    fade = cameraObject->AddComponent<OccluderFade>();
    fade->target = ball->transform();
    fade->occluderLayers.value = 1u << kWall | 1u << 0;
    fade->fadedAlpha = 0.25f;
    fade->fadeTime = 0.1f;
    ball->transform()->SetPosition({0, 0.5f, 0});
  }
  ~OccluderFadeTest() override { Clean(); }
  static void Clean() { ResetGameState(); }

  MeshRenderer* Box(const char* name, Vector3 position, Vector3 scale, int layer = kWall, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material()->SetColor({0.5f, 0.4f, 0.9f, 1});
    return renderer;
  }
  /// Runs the fade for `frames` frames of 1/60 s.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      loop.RunFrame();
      fade->Refresh();
    }
  }
  static float Alpha(MeshRenderer* r) { return r->material()->color().a; }

  FixedStepClock clock{1.0 / 60};
  PlayerLoop loop{clock};
  GameObject* ball = nullptr;
  OccluderFade* fade = nullptr;
};

}  // namespace

TEST_F(OccluderFadeTest, OnlyWhatStandsBetweenTheCameraAndTheBallFades) {
  MeshRenderer* inTheWay = Box("Wall in the way", {0, 2, -4}, {6, 4, 0.5f});
  MeshRenderer* beside = Box("Wall beside", {4, 0.8f, 0}, {0.5f, 1.6f, 10});
  MeshRenderer* floorSlab = Box("Floor", {0, -0.5f, 0}, {12, 1, 40}, 0);
  MeshRenderer* marking = Box("Lane line", {0, 0.015f, -2}, {0.2f, 0.03f, 20}, 0);
  MeshRenderer* behind = Box("Post beyond the ball", {0, 2, 3}, {1, 4, 1});
  MeshRenderer* ground = Box("Deck in the way", {0, 2, -5}, {6, 0.3f, 2}, kGround);
  // A turned box whose world box covers the line of sight but whose own shape does not.
  MeshRenderer* turned = Box("Turned beam", {2.2f, 3, -4.5f}, {0.3f, 0.3f, 6});
  turned->transform()->SetEulerAngles({0, 60, 0});
  auto* racerObject = GameObject::Create("Racer");
  racerObject->AddComponent<IdleRacer>()->gyroscope =
      GameObject::Create("Gyroscope", racerObject->transform())->transform();
  MeshRenderer* racerLook = Box("Racer look", {0, 2, -6}, {1, 1, 1}, 0, racerObject->transform());

  Run(2);
  EXPECT_LT(Alpha(inTheWay), 1) << "it fades over a few frames";
  EXPECT_GT(Alpha(inTheWay), 0.25f);
  Run(10);
  EXPECT_NEAR(Alpha(inTheWay), 0.25f, 1e-4f);
  EXPECT_NEAR(fade->FadeOf(inTheWay), 0.25f, 1e-4f);
  for (MeshRenderer* r : {beside, floorSlab, marking, behind, ground, turned, racerLook}) {
    SCOPED_TRACE(r->gameObject()->name());
    EXPECT_EQ(Alpha(r), 1);
  }

  // The ball rolls on past the wall: the view is clear and the wall comes back whole.
  ball->transform()->SetPosition({0, 0.5f, -8});
  fade->transform()->SetPosition({0, 7.5f, -18});
  Run(12);
  EXPECT_EQ(Alpha(inTheWay), 1);
  EXPECT_EQ(fade->FadeOf(inTheWay), 1);
}

TEST_F(OccluderFadeTest, ASeeThroughSurfaceFadesFromItsOwnOpacityAndDisablingRestoresIt) {
  MeshRenderer* glass = Box("Glass", {0, 2, -4}, {6, 4, 0.5f});
  glass->material()->SetColor({1, 1, 1, 0.6f});
  MeshRenderer* solid = Box("Solid", {0, 4.7f, -6}, {6, 1, 0.5f});
  Run(12);
  EXPECT_NEAR(Alpha(glass), 0.15f, 1e-4f);
  EXPECT_NEAR(Alpha(solid), 0.25f, 1e-4f);
  fade->SetEnabled(false);
  EXPECT_NEAR(Alpha(glass), 0.6f, 1e-6f);
  EXPECT_EQ(Alpha(solid), 1);
}
