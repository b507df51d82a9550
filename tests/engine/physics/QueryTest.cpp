#include "PhysicsFixture.h"

#include "engine/core/Random.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

using namespace roll;

namespace {

// Hands the object back so that a Box call can be wrapped and given its layer in one line.
GameObject* OnLayer(GameObject* go, int layer) {
  go->SetLayer(layer);
  return go;
}

}  // namespace

// Four boxes in a row along +x, each on its own layer. The ray from the origin meets Hidden first
// (from x = 0.9), then Near (1.5), Middle (3.5) and Far (5.5), so the name of the hit tells which
// layers were skipped.
TEST_F(PhysicsTest, RaycastAndOverlapsTestOnlyLayersInTheMask) {
  OnLayer(Box("Near", Vector3(2, 0, 0), Vector3::one()), 8);
  OnLayer(Box("Middle", Vector3(4, 0, 0), Vector3::one()), 9);
  OnLayer(Box("Far", Vector3(6, 0, 0), Vector3::one()), 10);
  OnLayer(Box("Hidden", Vector3(1, 0, 0), Vector3(0.2f, 1, 1)), 2);  // "Ignore Raycast"

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3::right(), hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near") << "the default mask skips Ignore Raycast";
  ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3::right(), hit, 100, LayerMask{(1u << 9) | (1u << 10)}));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Middle");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  // Middle's layer is in the mask, but its face at 3.5 lies 0.1 beyond the ray's length.
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3::right(), 3.4f, LayerMask{1u << 9}));
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3::right(), 100, LayerMask{1u << 11}));

  auto found = Physics::OverlapSphere(Vector3(), 10, LayerMask{(1u << 8) | (1u << 10)});
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject()->name());
  // Sorted because the test does not depend on the order in which the overlap returns its
  // colliders.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Far", "Near"}));
  // The box's top is at y = 0.5, so the centre at 0.9 is 0.4 away, within the radius of 0.5.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(4, 0.9f, 0), 0.5f, LayerMask{1u << 9}));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(4, 0.9f, 0), 0.5f, LayerMask{1u << 8}));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(4, 2, 0), 0.5f, LayerMask::All())) << "1.5 from the box: no overlap";
}

// The trigger stands in front of the solid box on the same ray, so a query that skips triggers
// still hits something, and the name shows which rule was applied. UseGlobal follows the setting;
// Ignore and Collide override it, which is why their rows set it to the opposite.
TEST_F(PhysicsTest, QueriesHitTriggersAsAskedOrAsTheGlobalSettingSays) {
  GameObject* trigger = Box("Trigger", Vector3(2, 0, 0), Vector3::one());
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Solid", Vector3(4, 0, 0), Vector3::one());

  struct Case {
    bool global;
    QueryTriggerInteraction qti;
    bool hitsTrigger;
  };
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, true},
      {false, QueryTriggerInteraction::UseGlobal, false},
      {true, QueryTriggerInteraction::Ignore, false},
      {false, QueryTriggerInteraction::Collide, true},
  };
  // Checks the default, so it has to come before the loop starts changing the setting.
  EXPECT_TRUE(Physics::queriesHitTriggers());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.global) + " " + std::to_string(static_cast<int>(c.qti)));
    Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3::right(), hit, 100, Physics::kDefaultRaycastLayers, c.qti));
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hitsTrigger ? "Trigger" : "Solid");
    // The small sphere sits at the trigger's centre and ends at x = 2.2, far short of Solid at
    // 3.5, so the count can only be one or zero.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(2, 0, 0), 0.2f, LayerMask::All(), c.qti).size(), c.hitsTrigger ? 1u : 0u);
    EXPECT_EQ(Physics::CheckSphere(Vector3(2, 0, 0), 0.2f, LayerMask::All(), c.qti), c.hitsTrigger);
  }
}

// The shapes are stacked 3 apart in y and each ray runs along +x at the height of one of them.
// Behind, at y = 0, can therefore be hit only by the first ray; the box and the capsule have
// nothing after them, so a hit there would be the shape the ray started in.
TEST_F(PhysicsTest, ARayStartingInsideAColliderDoesNotHitIt) {
  Box("Behind", Vector3(5, 0, 0), Vector3::one());
  GameObject* sphere = GameObject::Create("Sphere");
  sphere->AddComponent<SphereCollider>()->SetRadius(1);
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition(Vector3(0, 3, 0));
  box->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 2));
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->transform()->SetPosition(Vector3(0, 6, 0));
  capsule->AddComponent<CapsuleCollider>()->SetDirection(0);
  // A body made of two child boxes: the ray starts inside one and must hit the other.
  Rigidbody* body = Ball("Body", Vector3(0, 9, 0));
  body->SetIsKinematic(true);
  // ChildA lies over the body's own sphere, so the ray from x = 0.2 starts inside two shapes of
  // one body. Leaving out the whole body would be wrong: ChildB, from x = 1.5, must still be
  // found.
  Box("ChildA", Vector3(0, 9, 0), Vector3::one(), body->transform());
  Box("ChildB", Vector3(2, 9, 0), Vector3::one(), body->transform());

  const struct {
    Vector3 origin;
    const char* expected;
  } cases[] = {
      {Vector3(0.2f, 0, 0), "Behind"},
      {Vector3(0.2f, 3, 0), nullptr},
      {Vector3(0.2f, 6, 0), nullptr},
      {Vector3(0.2f, 9, 0), "ChildB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin.y);
    RaycastHit hit;
    bool any = Physics::Raycast(c.origin, Vector3::right(), hit, 10);
    if (!c.expected) {
      // The collider's name is read only after a hit, as a miss gives no collider to ask.
      EXPECT_FALSE(any) << (any ? hit.collider->gameObject()->name() : "");
      continue;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
  }
}

// The wing has no body of its own and belongs to its parent's. A hit then names two objects: the
// collider is the wing's, while rigidbody and transform are those of the body.
TEST_F(PhysicsTest, HitsNameTheChildColliderAndItsBody) {
  Rigidbody* body = Ball("Body", Vector3(0, 0, 10));
  body->SetUseGravity(false);
  GameObject* wing = Box("Wing", Vector3(3, 0, 10), Vector3(2, 0.5f, 1), body->transform());
  Physics::SyncTransforms();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 10), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, wing->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, body->transform());
  // The wing is 0.5 thick around y = 0, so its top is at 0.25 and the ray from y = 5 travels 4.75.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  ExpectNear(hit.point, Vector3(3, 0.25f, 10), 1e-3f);
  ExpectNear(hit.normal, Vector3::up(), 1e-3f);

  // The ray meets the body's sphere at x = -0.5 (distance 4.5) and the wing at x = 2 (distance 7).
  // The checks by index require the results to come nearest first.
  auto all = Physics::RaycastAll(Vector3(-5, 0, 10), Vector3::right(), 20);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject()->name(), "Body");
  EXPECT_EQ(all[1].collider->gameObject()->name(), "Wing");
  EXPECT_LT(all[0].distance, all[1].distance);

  ASSERT_TRUE(Physics::SphereCast(Vector3(3, 5, 10), 0.5f, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, wing->GetComponent<BoxCollider>());
  // The distance is how far the sphere's centre travels before it touches: 4.75 less the radius of
  // 0.5.
  EXPECT_NEAR(hit.distance, 4.25f, 1e-2f);
}

TEST_F(PhysicsTest, MeshCollidersAreHitFromTheFrontOnly) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshCollider>()->SetMesh("plane");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 3, 1), Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject(), ground);
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);
  // From below, the ray meets the back of the plane's triangles and passes through.
  EXPECT_FALSE(Physics::Raycast(Vector3(1, -3, 1), Vector3::up()));
  EXPECT_FALSE(Physics::Raycast(Vector3(6, 3, 1), Vector3::down())) << "outside the 10 × 10 plane";
}

// Disabling the collider and deactivating its object are separate ways out of the physics world,
// and both must be reversible. The queries follow straight after each change, with no step or sync
// between.
TEST_F(PhysicsTest, DisabledCollidersLeaveTheWorldAndComeBack) {
  GameObject* box = Box("Box", Vector3(2, 0, 0), Vector3::one());
  auto* col = box->GetComponent<BoxCollider>();
  col->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3::right()));
  col->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Vector3(), Vector3::right()));
  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3::right()));
  box->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(Vector3(), Vector3::right()));

  // Moving a static collider is seen once transforms are synced.
  box->transform()->SetPosition(Vector3(2, 5, 0));
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vector3(), Vector3::right()));
  // The second ray shows that the box has moved to y = 5, not merely vanished from its old place.
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::right()));
}

TEST_F(PhysicsTest, ScaleAppliesToShapesAndDebugViewsSeeTheWorldShapes) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  // The fixture sets a world position, so under a parent scaled by 2 the box is stored at local x
  // = 1. That is why it moves to world x = 1 when the parent's scale returns to 1 further down.
  GameObject* box = Box("Box", Vector3(2, 0, 0), Vector3::one(), parent->transform());
  GameObject* tall = GameObject::Create("Tall");
  tall->transform()->SetPosition(Vector3(0, 0, 5));
  tall->transform()->SetLocalScale(Vector3(1, 3, 1));
  tall->AddComponent<SphereCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 1, 1e-3f) << "a unit box scaled by 2 spans x 1 to 3";
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  // Radius 0.5 times the largest scale, 3, is 1.5, so the sphere centred at z = 5 begins at 3.5
  // although its own z scale is 1.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "the sphere's radius follows the largest scale";

  // Scaled later: seen at the next sync (the box, now at x = 1, spans 0.5 to 1.5).
  parent->transform()->SetLocalScale(Vector3(1, 1, 1));
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vector3(), Vector3::right(), hit));
  EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);

  int count = 0;
  // The callback gets the shape in world space, after scale: the box has its plain size again, and
  // the sphere has radius 1.5. Parent has no collider, so the two calls are for the box and Tall.
  Physics::ForEachCollider([&](Collider& c, const ColliderShape& s) {
    ++count;
    if (c.gameObject() == box) {
      EXPECT_EQ(s.kind, ColliderShapeKind::Box);
      ExpectNear(s.position, Vector3(1, 0, 0), 1e-5f);
      ExpectNear(s.size, Vector3::one(), 1e-5f);
    } else {
      EXPECT_EQ(s.kind, ColliderShapeKind::Sphere);
      EXPECT_FLOAT_EQ(s.radius, 1.5f);
    }
  });
  EXPECT_EQ(count, 2);
}

TEST_F(PhysicsTest, SphereChecksFindWhatTouchesTheSphereAndNothingJustBeyond) {
  // Each shape is probed along a direction from a point on its surface: a sphere whose surface
  // lies 2 mm inside is found, one 2 mm outside is not (at faces, edges and corners alike).
  GameObject* box = Box("Box", Vector3(0, 0, 0), Vector3(2, 1, 4));
  box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // now 4 along x, 2 along z
  // The shapes are spread out so that even the largest probe, of radius 2, reaches only the one it
  // is aimed at; a neighbour within reach would spoil the checks that expect nothing.
  auto* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({10, 0, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  auto* capsule = GameObject::Create("Capsule");
  capsule->transform()->SetPosition({20, 0, 0});
  capsule->AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along y
  Rigidbody* body = Ball("Body", Vector3(30, 0, 0));
  body->SetIsKinematic(true);
  Box("Arm", Vector3(32, 0, 0), Vector3(2, 0.5f, 0.5f), body->transform());
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, 0, 40});
  ground->AddComponent<MeshCollider>()->SetMesh("plane");
  Physics::SyncTransforms();

  struct Case {
    const char* name;
    Vector3 surface, direction;
  };
  // A direction must point straight away from the shape, or between the adjoining faces at an edge
  // or corner, so that the surface point stays the nearest one as the probe moves out. The box's
  // corner is at (2, 0.5, 1) because of its turn.
  const Case cases[] = {
      {"box face", {0, 0.5f, 0}, {0, 1, 0}},
      {"box face along the turned long side", {2, 0, 0}, {1, 0, 0}},
      {"box edge", {2, 0.5f, 0}, Vector3(1, 1, 0).normalized()},
      {"box corner", {2, 0.5f, 1}, Vector3(1, 1, 1).normalized()},
      {"sphere", {10, 1, 0}, {0, 1, 0}},
      {"capsule side", {20.5f, 0, 0}, {1, 0, 0}},
      {"capsule cap", {20, 1, 0}, {0, 1, 0}},
      {"body's child box", {33, 0.25f, 0}, {0, 1, 0}},
      {"body's sphere", {30, -0.5f, 0}, {0, -1, 0}},
      {"mesh", {1, 0, 41}, {0, 1, 0}},
  };
  for (float radius : {0.05f, 0.3f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", radius " << radius);
      // With radius 0.3 the centre is put 0.298 from the surface point, which must be found, and
      // then 0.302, which must not.
      EXPECT_TRUE(Physics::CheckSphere(c.surface + c.direction * (radius - 0.002f), radius, LayerMask::All()));
      EXPECT_FALSE(Physics::CheckSphere(c.surface + c.direction * (radius + 0.002f), radius, LayerMask::All()));
    }
  }
  // The sphere touches no face here; being within the solid is enough.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(0.5f, 0, 0.5f), 0.1f, LayerMask::All())) << "deep inside the box";
  // The body's sphere ends at x = 30.5, 0.5 from the centre, and the arm begins at x = 31, so both
  // are within 0.6.
  auto found = Physics::OverlapSphere(Vector3(31, 0, 0), 0.6f, LayerMask::All());
  EXPECT_EQ(found.size(), 2u) << "the body's sphere and its arm, each once";
}

TEST_F(PhysicsTest, RaysAgreeWithBulletsOwnRayTestAndBatchesWithSingleRays) {
  // Turned boxes, spheres, a capsule, a body of two children and a mesh, hit by seeded random
  // rays: a ray hits exactly when Bullet's own ray test says so, at the first point along it
  // that lies in a collider (found by marching small spheres), and a batch of neighbouring
  // rays finds what each ray finds alone.
  for (int i = 0; i < 6; ++i) {
    GameObject* box = Box("Box", Vector3(static_cast<float>(i) * 3 - 8, 0.5f * static_cast<float>(i % 3), 4),
                          Vector3(1 + 0.3f * static_cast<float>(i), 1, 2));
    box->transform()->SetRotation(Quaternion::Euler(10.0f * static_cast<float>(i), 25.0f * static_cast<float>(i), 5));
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({static_cast<float>(i) * 3 - 8, 1, -3});
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f + 0.2f * static_cast<float>(i));
  }
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->transform()->SetPosition({0, 1, 9});
  capsule->AddComponent<CapsuleCollider>()->SetDirection(2);
  Rigidbody* body = Ball("Body", Vector3(6, 1, 9));
  body->SetIsKinematic(true);
  Box("Arm", Vector3(8, 1, 9), Vector3(3, 0.5f, 0.5f), body->transform())
      ->transform()
      ->SetRotation(Quaternion::Euler(0, 30, 0));
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -2, 0});
  ground->transform()->SetLocalScale({3, 1, 3});
  ground->AddComponent<MeshCollider>()->SetMesh("plane");
  Physics::SyncTransforms();
  auto& world = phys::PhysicsWorld::Get().world();

  Random::InitState(11);
  int hits = 0;
  for (int n = 0; n < 400; ++n) {
    const Vector3 origin(Random::Range(-12.0f, 12.0f), Random::Range(-1.0f, 5.0f), Random::Range(-8.0f, 14.0f));
    const Vector3 direction =
        Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 0.3f), Random::Range(-1.0f, 1.0f)).normalized();
    SCOPED_TRACE(testing::Message() << "ray " << n);
    if (Physics::CheckSphere(origin, 0.004f, LayerMask::All())) continue;  // starts in or at a collider
    RaycastHit hit;
    const bool found = Physics::Raycast(origin, direction, hit, 8, LayerMask::All());
    const btVector3 from(origin.x, origin.y, origin.z),
        to = from + btVector3(direction.x, direction.y, direction.z) * 8;
    btCollisionWorld::ClosestRayResultCallback bullet(from, to);
    bullet.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world.rayTest(from, to, bullet);
    ASSERT_EQ(found, bullet.hasHit());
    if (found) {
      ++hits;
      float t = 0;
      while (t < 8 && !Physics::CheckSphere(origin + direction * t, 0.004f, LayerMask::All())) t += 0.005f;
      const float facing = -Vector3::Dot(hit.normal, direction);
      EXPECT_GT(facing, 0) << "the normal faces the ray";
      // The marching sphere touches first by its radius along the normal, earlier along the ray
      // the more the ray grazes the surface.
      EXPECT_NEAR(hit.distance, t, 0.006f + 0.004f / std::max(facing, 0.05f));
    }

    RaycastCommand rays[5];
    RaycastHit batch[5];
    for (int k = 0; k < 5; ++k) rays[k] = {origin + Vector3(0.4f * static_cast<float>(k - 2), 0, 0), direction, 8};
    Physics::RaycastBatch(rays, batch, LayerMask::All());
    for (int k = 0; k < 5; ++k) {
      RaycastHit single;
      const bool one = Physics::Raycast(rays[k].origin, direction, single, 8, LayerMask::All());
      ASSERT_EQ(batch[k].collider != nullptr, one);
      if (one) {
        EXPECT_EQ(batch[k].collider, single.collider);
        EXPECT_EQ(batch[k].distance, single.distance);
      }
    }
  }
  EXPECT_GT(hits, 100) << "the rays should mostly hit something";
}
