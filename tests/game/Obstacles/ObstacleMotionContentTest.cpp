/*
 * Checks the obstacle components as scenes set them up, first from a JSON text that gives their
 * settings by name, then from the sandbox scene file run for 60 frames. Load builds and wakes the
 * text's objects without running a frame, so the first test reads the settings as they were
 * loaded. The second test lets the loose balls settle on the moving obstacles, checks what each
 * obstacle has registered, then takes two samples 30 frames apart to show that everything moves.
 * Its log capture spans the whole run, loading included.
 */
#include "MotionScene.h"

#include "game/Core/SimplePoolHelper.h"
#include "game/Obstacles/BodyRotator.h"
#include "game/Obstacles/Bouncer.h"
#include "game/Obstacles/Bridge.h"
#include "game/Obstacles/CollisionDetector.h"
#include "game/Obstacles/ConveyorBelt.h"
#include "game/Obstacles/FakeTile.h"
#include "game/Obstacles/Fan.h"
#include "game/Obstacles/Mover.h"
#include "game/Obstacles/PendulumRotator.h"
#include "game/Obstacles/RotatingPlatform.h"
#include "game/Obstacles/TriggerDetector.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

using namespace roll;

namespace {

// The roots come back in the order written here, and the tests index them: Arm 0, Bridge 1, Gate
// 2, Bumper 3, Belt 4. A new object therefore belongs at the end. The Volume's events name Belt,
// Fan and Platform, which stand further down, so the scene also covers references to objects not
// yet built when they are read. Paired settings differ, such as openWaitTime 2 and closeWaitTime
// 3, so a mix-up of the two would show.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Arm", "components": [
    { "type": "Rigidbody", "isKinematic": true },
    { "type": "BodyRotator", "objectBody": "/Arm#Rigidbody", "rotateVector": [0, 90, 0], "rotateSpeed": 45,
      "rotateMode": "FastBeyond360", "loopType": "Incremental", "rotateEase": "InOutSine" },
    { "type": "PendulumRotator", "objectBody": "/Arm#Rigidbody", "rotateVector": [0, 0, 60], "rotateSpeed": 30,
      "startPosition": 20, "rotateEases": ["Linear", "InQuad", "OutQuad", "OutBack"] } ] },
  { "name": "Bridge", "components": [
    { "type": "Bridge", "objectToRotateTransform": "/Bridge/Deck", "rotateVector": [-20, 0, 0], "rotateSpeed": 10,
      "rotateMode": "LocalAxisAdd", "loopType": "Yoyo", "rotateEase": "Linear", "openWaitTime": 2, "closeWaitTime": 3 } ],
    "children": [ { "name": "Deck" },
      { "name": "Volume", "components": [
        { "type": "BoxCollider", "isTrigger": true },
        { "type": "TriggerDetector",
          "triggerEnterEvent": [ { "target": "/Bridge#Bridge", "operation": "OnEnterBridge" },
                                 { "target": "/Belt#ConveyorBelt", "operation": "EnterMovingGround" },
                                 { "target": "/Fan#Fan", "operation": "StartAirflow" },
                                 { "target": "/Platform#RotatingPlatform", "operation": "EnterMovingGroundCollider" } ],
          "triggerExitEvent": [ { "target": "/Bridge#Bridge", "operation": "OnExitBridge" },
                                { "target": "/Belt#ConveyorBelt", "operation": "ExitMovingGround" },
                                { "target": "/Fan#Fan", "operation": "StopAirflow" },
                                { "target": "/Platform#RotatingPlatform", "operation": "ExitMovingGroundCollider" } ] } ] } ] },
  { "name": "Gate", "components": [
    { "type": "Mover", "objectTransform": "/Gate", "startPosition": -1, "moveVector": [0, -3, 0], "moveSpeed": 1.5,
      "loopType": "Yoyo", "openGateWaitTime": 0.5, "closeGateWaitTime": 0.25 } ] },
  { "name": "Bumper", "components": [
    { "type": "BoxCollider" },
    { "type": "CollisionDetector", "collisionEnterEvent": [ { "target": "/Bumper#Bouncer", "operation": "Bounce" } ] },
    { "type": "Bouncer", "bounceVector": [0, 0, 1], "bounceForce": 20,
      "bounceParticle": "templates/obstacles/bounce_burst.json", "bounceParticleOffset": [0, 1, 0] } ] },
  { "name": "Belt", "components": [
    { "type": "MeshFilter" }, { "type": "MeshRenderer" },
    { "type": "ConveyorBelt", "movingSpeed": 2, "force": 3, "meshRenderer": "/Belt#MeshRenderer", "beltSpeed": 0.5 } ] },
  { "name": "Fan", "components": [ { "type": "Fan", "fanSpeed": 12 } ] },
  { "name": "Platform", "components": [ { "type": "RotatingPlatform", "rotatingPlatform": "/Platform/Disc" } ],
    "children": [ { "name": "Disc" } ] } ] })";

class ObstacleMotionContentTest : public MotionScene {
protected:
  ObstacleMotionContentTest() { ContentLoader::Init(ROLL_CONTENT_DIR); }
  // The base destructor runs after this body, which is too late for objects built from content, so
  // Clean is called here, before the loader shuts down.
  ~ObstacleMotionContentTest() override {
    Clean();
    ContentLoader::Shutdown();
  }

  // The scene is made active before the objects are built, and they are woken once all of them
  // exist. The returned roots are not owned by the caller.
  std::vector<GameObject*> Load(const char* text) {
    Scene* scene = World::Get().CreateScene("test", "test.json", -1);
    World::Get().SetActiveScene(scene);
    auto roots = ContentLoader::Get().BuildSceneText(text, "test.json", *scene);
    World::Get().Wake(roots);
    return roots;
  }
};

// Finds the single component of a type in the world. Any other count is reported as a failure but
// does not stop the test, since gtest's ASSERT macros work only in functions that return void.
// With several matches the first is returned, with none null.
template <class T>
T* Only() {
  auto all = FindObjectsOfType<T>();
  EXPECT_EQ(all.size(), 1u) << "of one component type";
  return all.empty() ? nullptr : all.front();
}

}  // namespace

TEST_F(ObstacleMotionContentTest, ScenesSetEveryObstacleSettingByName) {
  auto roots = Load(kScene);

  auto* spin = Only<BodyRotator>();
  EXPECT_EQ(spin->objectBody.get(), roots[0]->GetComponent<Rigidbody>());
  EXPECT_EQ(spin->rotateVector, Vector3(0, 90, 0));
  EXPECT_EQ(spin->rotateSpeed, 45);
  EXPECT_EQ(spin->rotateMode, RotateMode::FastBeyond360);
  EXPECT_EQ(spin->loopType, LoopType::Incremental);
  EXPECT_EQ(spin->rotateEase, Ease::InOutSine);

  auto* pendulum = Only<PendulumRotator>();
  // The swing goes to 60°, so a start of 20 is within the range the pendulum limits it to and
  // stays as given.
  EXPECT_EQ(pendulum->startPosition, 20);
  EXPECT_EQ(pendulum->rotateEases, (std::vector<Ease>{Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutBack}));

  auto* bridge = Only<Bridge>();
  EXPECT_EQ(bridge->objectToRotateTransform->gameObject()->name(), "Deck");
  EXPECT_EQ(bridge->rotateMode, RotateMode::LocalAxisAdd);
  EXPECT_EQ(bridge->loopType, LoopType::Yoyo);
  EXPECT_EQ(bridge->rotateEase, Ease::Linear);
  EXPECT_EQ(bridge->openWaitTime, 2);
  EXPECT_EQ(bridge->closeWaitTime, 3);

  auto* gate = Only<Mover>();
  EXPECT_EQ(gate->objectTransform.get(), roots[2]->transform());
  EXPECT_EQ(gate->startPosition, -1);
  EXPECT_EQ(gate->moveVector, Vector3(0, -3, 0));
  // 1.5, 0.5 and 0.25 have exact binary values, so they can be compared without a tolerance.
  EXPECT_EQ(gate->moveSpeed, 1.5f);
  EXPECT_EQ(gate->loopType, LoopType::Yoyo);
  EXPECT_EQ(gate->openGateWaitTime, 0.5f);
  EXPECT_EQ(gate->closeGateWaitTime, 0.25f);

  auto* bouncer = Only<Bouncer>();
  EXPECT_EQ(bouncer->bounceVector, Vector3(0, 0, 1));
  EXPECT_EQ(bouncer->bounceForce, 20);
  // Loading the same path again has to give the same template object, so comparing pointers is
  // enough.
  EXPECT_EQ(bouncer->bounceParticle.get(), ContentLoader::Get().LoadTemplate("templates/obstacles/bounce_burst.json"));
  EXPECT_EQ(bouncer->bounceParticleOffset, Vector3(0, 1, 0));
  EXPECT_EQ(roots[3]->GetComponent<CollisionDetector>()->collisionEnterEvent.listenerCount(), 1);

  auto* belt = Only<ConveyorBelt>();
  EXPECT_EQ(belt->movingSpeed, 2);
  EXPECT_EQ(belt->force, 3);
  EXPECT_EQ(belt->meshRenderer.get(), roots[4]->GetComponent<MeshRenderer>());
  EXPECT_EQ(belt->beltSpeed, 0.5f);
  EXPECT_EQ(Only<Fan>()->fanSpeed, 12);
  EXPECT_EQ(Only<RotatingPlatform>()->rotatingPlatform->gameObject()->name(), "Disc");

  // The Volume is a child of the bridge and not a root, so it is looked up by name. Each of its
  // two events calls four components on four different objects.
  auto* volume = roots[1]->transform()->Find("Volume")->GetComponent<TriggerDetector>();
  EXPECT_EQ(volume->triggerEnterEvent.listenerCount(), 4);
  EXPECT_EQ(volume->triggerExitEvent.listenerCount(), 4);
}

TEST_F(ObstacleMotionContentTest, ShowcaseSceneRunsEveryObstacleThroughItsRelays) {
  // Capturing starts before the scene is loaded, so the check at the end also covers what loading
  // and waking log.
  log::Capture capture;
  ASSERT_NE(ContentLoader::Get().LoadSceneFile("scenes/sandbox/obstacles.json"), nullptr);
  // Searches every object of the world, nested ones too, and gives the first with that name. The
  // marbles need this, because an obstacle that carries them makes them its children.
  auto named = [](std::string_view name) -> Transform* {
    for (GameObject* go : World::Get().objects())
      if (go->name() == name) return go->transform();
    return nullptr;
  };
  // A missing root gives null just like a missing path, so the one assertion below covers both.
  auto find = [&](const char* root, const char* path) -> Transform* {
    Transform* r = named(root);
    return r ? r->Find(path) : nullptr;
  };
  Transform* arms = find("Sweeper", "Arms");
  Transform* pivot = find("Pendulum", "Pivot");
  Transform* door = find("Gate", "Door");
  Transform* hinge = find("Bridge", "Hinge");
  Transform* disc = find("Turntable", "Disc");
  Transform* blades = find("Fan", "Blades");
  for (Transform* t : {arms, pivot, door, hinge, disc, blades}) ASSERT_NE(t, nullptr);
  // Gives the balls time to touch the obstacles below them; the counts checked next depend on it.
  loop.RunFrames(30);

  // Balls resting on the moving grounds are carried, blown and taken along from the start.
  EXPECT_GE(Only<ConveyorBelt>()->CarriedCount(), 1u);
  EXPECT_GE(Only<Fan>()->AirflowCount(), 1u);
  EXPECT_GE(Only<RotatingPlatform>()->EggsList().size(), 2u);
  ASSERT_NE(named("Marble 3"), nullptr);
  // Being carried means being a child of the moving part, so the parent shows which obstacle has
  // taken the marble.
  EXPECT_EQ(named("Marble 3")->parent(), disc);
  ASSERT_NE(named("Marble 6"), nullptr);
  EXPECT_EQ(named("Marble 6")->parent(), hinge);
  // The bouncers act on every racer of the scene.
  std::size_t racers = 0;
  // Each comparison adds 0 or 1, so this counts the bodies on the player and bot layers. It is
  // computed from the scene, so adding a racer there needs no change here.
  for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
    racers += body->gameObject()->layer() == kPlayerLayer || body->gameObject()->layer() == kBotLayer;
  auto bouncers = FindObjectsOfType<Bouncer>();
  ASSERT_EQ(bouncers.size(), 3u);
  for (Bouncer* b : bouncers) EXPECT_EQ(b->RbDictionary().size(), racers);
  // The bouncers draw their particles from one pool, found by its name; three bouncers need at
  // least three entries in it.
  EXPECT_GE(SimplePoolHelper::GetPool<ParticleSystem>(Bouncer::kPoolName).Count(), 3u);
  EXPECT_EQ(FindObjectsOfType<FakeTile>().size(), 9u);

  // Everything that moves by itself moves.
  const Quaternion armsAt = arms->rotation(), pivotAt = pivot->rotation(), hingeAt = hinge->rotation(),
                   discAt = disc->rotation(), bladesAt = blades->rotation();
  const Vector3 doorAt = door->localPosition();
  // The belt object itself stays in place; its motion shows in the texture offset of its material.
  const Vector2 beltAt = Only<ConveyorBelt>()->meshRenderer->material()->mainTextureOffset();
  loop.RunFrames(30);
  EXPECT_FALSE(arms->rotation() == armsAt);
  EXPECT_FALSE(pivot->rotation() == pivotAt);
  EXPECT_FALSE(hinge->rotation() == hingeAt);
  EXPECT_FALSE(disc->rotation() == discAt);
  EXPECT_FALSE(blades->rotation() == bladesAt);
  EXPECT_NE(door->localPosition(), doorAt);
  EXPECT_NE(Only<ConveyorBelt>()->meshRenderer->material()->mainTextureOffset(), beltAt);

  // Levels are ordered, so one record at Warn or above fails the test, and its channel and text
  // are printed.
  for (const auto& r : capture.records()) EXPECT_LT(r.level, log::Level::Warn) << r.channel << ": " << r.text;
}
