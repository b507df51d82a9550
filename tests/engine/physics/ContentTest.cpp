#include "PhysicsFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"

using namespace roll;

// The loader wires fields before anything wakes, so bodies and colliders start from the file.
TEST_F(PhysicsTest, BodiesAndCollidersLoadFromSceneFiles) {
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Scene* scene = World::Get().CreateScene("test", "test.json", -1);
  World::Get().SetActiveScene(scene);
  auto roots = ContentLoader::Get().BuildSceneText(R"({ "objects": [
    { "name": "Racer", "layer": "Player", "position": [0, 2, 0], "components": [
      { "type": "Rigidbody", "mass": 3, "drag": 0.5, "isKinematic": true, "maxAngularVelocity": 20,
        "collisionDetectionMode": "ContinuousDynamic", "constraints": 112, "sleepingEnabled": false },
      { "type": "SphereCollider", "radius": 0.75, "center": [0, 0.25, 0],
        "sharedMaterial": { "bounciness": 0.5, "bounceCombine": "Maximum" } } ],
      "children": [
        { "name": "Sensor", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 3] } ] },
        { "name": "Hull", "components": [
          { "type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2 } ] } ] },
    { "name": "Ground", "components": [
      { "type": "MeshCollider", "mesh": "plane" } ] } ] })",
                                                   "test.json", *scene);
  World::Get().Wake(roots);

  GameObject* racer = roots[0];
  auto* rb = racer->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 20);
  EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
  EXPECT_EQ(rb->constraints(), kFreezeRotation);
  EXPECT_FALSE(rb->sleepingEnabled());
  auto* sphere = racer->GetComponent<SphereCollider>();
  EXPECT_FLOAT_EQ(sphere->radius(), 0.75f);
  EXPECT_EQ(sphere->sharedMaterial().bounceCombine, PhysicMaterialCombine::Maximum);
  EXPECT_FLOAT_EQ(sphere->sharedMaterial().bounciness, 0.5f);
  auto* sensor = racer->transform()->Find("Sensor")->gameObject()->GetComponent<BoxCollider>();
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->attachedRigidbody(), rb);
  EXPECT_EQ(racer->transform()->Find("Hull")->gameObject()->GetComponent<CapsuleCollider>()->direction(), 2);

  // All of it is in the world: the sphere (centre 2.25, radius 0.75) is hit 1 above the origin's
  // height, the plane at 0.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit, 100, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3(4, 10, 4), Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
  ContentLoader::Shutdown();
}
