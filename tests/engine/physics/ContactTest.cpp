#include "PhysicsFixture.h"

#include <algorithm>

using namespace roll;

TEST_F(PhysicsTest, ContactNormalsPointTowardTheReceiverOnBothSides) {
  GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto* floorLog = floor->AddComponent<HookLog>();
  Rigidbody* ball = Ball("Ball", Vector3(0, 1, 0));
  auto* ballLog = ball->gameObject()->AddComponent<HookLog>();

  Steps(60);
  ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
  ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
  EXPECT_GT(ballLog->Count("CollisionStay"), 10);

  const Collision& atBall = ballLog->lastEnter;
  EXPECT_EQ(atBall.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(atBall.rigidbody, nullptr);
  EXPECT_EQ(atBall.transform, floor->transform());
  EXPECT_EQ(atBall.gameObject, floor);
  ASSERT_GE(atBall.contactCount(), 1);
  ExpectNear(atBall.GetContact(0).normal, Vector3::up(), 1e-3f);
  EXPECT_NEAR(atBall.GetContact(0).point.y, 0, 0.02f);
  EXPECT_EQ(atBall.GetContact(0).thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_LT(atBall.relativeVelocity.y, -1) << "the ball was falling onto the floor";
  EXPECT_GT(atBall.impulse.y, 0) << "the floor pushed the ball up";

  const Collision& atFloor = floorLog->lastEnter;
  EXPECT_EQ(atFloor.rigidbody, ball);
  EXPECT_EQ(atFloor.collider, ball->GetComponent<SphereCollider>());
  ASSERT_GE(atFloor.contactCount(), 1);
  ExpectNear(atFloor.GetContact(0).normal, Vector3::down(), 1e-3f);
  EXPECT_GT(atFloor.relativeVelocity.y, 1);

  ExpectNear(ball->position(), Vector3(0, 0.5f, 0), 0.02f);
  ball->SetPosition(Vector3(0, 5, 0));
  Steps(1);
  EXPECT_EQ(ballLog->Sequence(), (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor"}));
  EXPECT_EQ(floorLog->Sequence(), (std::vector<std::string>{"CollisionEnter:Ball", "CollisionExit:Ball"}));
}

TEST_F(PhysicsTest, ContactHooksReachOnlyEnabledComponentsAndNeedADynamicBody) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  auto* off = ball->gameObject()->AddComponent<HookLog>();
  off->SetEnabled(false);
  auto* on = ball->gameObject()->AddComponent<HookLog>();
  // A kinematic box sunk into the floor: kinematic against static makes no contact.
  Rigidbody* sunk = Ball("Sunk", Vector3(3, 0, 0));
  sunk->SetIsKinematic(true);
  auto* sunkLog = sunk->gameObject()->AddComponent<HookLog>();

  Steps(5);
  EXPECT_TRUE(off->entries.empty());
  EXPECT_EQ(on->Count("CollisionEnter"), 1);
  EXPECT_TRUE(sunkLog->entries.empty());
}

TEST_F(PhysicsTest, APairEndsWhenOneSideLeavesTheWorld) {
  GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto* floorLog = floor->AddComponent<HookLog>();
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  Rigidbody* other = Ball("Other", Vector3(3, 0.5f, 0));
  Steps(5);
  ASSERT_EQ(floorLog->Count("CollisionEnter"), 2);

  ball->gameObject()->SetActive(false);
  other->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(floorLog->Count("CollisionExit"), 2);
  ball->gameObject()->SetActive(true);
  other->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(floorLog->Count("CollisionEnter"), 4) << "re-added colliders touch again";
  EXPECT_EQ(floorLog->Count("CollisionExit"), 2);
}

TEST_F(PhysicsTest, BouncinessCombinesTheTwoMaterials) {
  // The bouncy material on either side, set while the colliders are already in the world.
  const bool cases[][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (auto [bouncy, onFloor] : cases) {
    SCOPED_TRACE(testing::Message() << "bouncy " << bouncy << ", on the floor " << onFloor);
    Clean();
    GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    Rigidbody* ball = Ball("Ball", Vector3(0, 3, 0));
    PhysicMaterial m;
    m.bounciness = bouncy ? 1.0f : 0.0f;
    m.bounceCombine = PhysicMaterialCombine::Maximum;
    if (onFloor)
      floor->GetComponent<BoxCollider>()->SetSharedMaterial(m);
    else
      ball->GetComponent<SphereCollider>()->SetSharedMaterial(m);
    float highestAfter = -10;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
      Steps(1);
      float y = ball->position().y;
      if (!landed && y < 0.6f) landed = true;
      if (landed) highestAfter = std::max(highestAfter, y);
    }
    ASSERT_TRUE(landed);
    if (bouncy)
      EXPECT_GT(highestAfter, 2.0f);
    else
      EXPECT_LT(highestAfter, 0.6f);
  }
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average),
                  0.4f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Minimum, 0.6f, PhysicMaterialCombine::Average),
                  0.2f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Minimum, 0.6f, PhysicMaterialCombine::Multiply),
                  0.12f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Maximum, 0.6f, PhysicMaterialCombine::Multiply),
                  0.6f);
}

TEST_F(PhysicsTest, EachColliderOfABodyBouncesWithItsOwnMaterial) {
  // A dumbbell falling flat: only its right ball bounces, so it lands tilted to the left.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  auto* bar = GameObject::Create("Bar");
  bar->transform()->SetPosition(Vector3(0, 2, 0));
  PhysicMaterial dead, bouncy;
  bouncy.bounciness = 1;
  bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
  Transform* ends[2] = {};
  for (int side = 0; side < 2; ++side) {
    auto* end = GameObject::Create(side ? "Right" : "Left", bar->transform());
    end->transform()->SetLocalPosition(Vector3(side ? 2.0f : -2.0f, 0, 0));
    end->AddComponent<SphereCollider>()->SetSharedMaterial(side ? bouncy : dead);
    ends[side] = end->transform();
  }
  bar->AddComponent<Rigidbody>();
  float highest[2] = {-10, -10};
  bool landed = false;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    if (ends[0]->position().y < 0.6f || ends[1]->position().y < 0.6f) landed = true;
    if (!landed) continue;
    for (int side = 0; side < 2; ++side) highest[side] = std::max(highest[side], ends[side]->position().y);
  }
  ASSERT_TRUE(landed);
  EXPECT_GT(highest[1], highest[0] + 0.5f) << "the bouncy end rises, the dead one stays down";
}

namespace {

// Each counts the one contact hook it overrides.
struct EnterOnly : roll::Component {
  int count = 0;
  void OnCollisionEnter(const roll::Collision&) override { ++count; }
};
struct StayOnly : roll::Component {
  int count = 0;
  void OnCollisionStay(const roll::Collision&) override { ++count; }
};
struct ExitOnly : roll::Component {
  int count = 0;
  void OnCollisionExit(const roll::Collision&) override { ++count; }
};

}  // namespace

TEST_F(PhysicsTest, AComponentWithOneContactHookGetsExactlyThoseEvents) {
  // Each ball has a single listener, for enter, stay or exit: pairs are tracked and events made
  // for what someone listens to, whatever the other hooks.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  Rigidbody* enter = Ball("Enter", Vector3(-3, 1, 0));
  Rigidbody* stay = Ball("Stay", Vector3(0, 1, 0));
  Rigidbody* exit = Ball("Exit", Vector3(3, 1, 0));
  auto* onEnter = enter->gameObject()->AddComponent<EnterOnly>();
  auto* onStay = stay->gameObject()->AddComponent<StayOnly>();
  auto* onExit = exit->gameObject()->AddComponent<ExitOnly>();
  Steps(60);
  EXPECT_EQ(onEnter->count, 1);
  EXPECT_GT(onStay->count, 20);
  EXPECT_EQ(onExit->count, 0);
  for (Rigidbody* b : {enter, stay, exit}) b->SetPosition(b->position() + Vector3(0, 5, 0));
  const int stays = onStay->count;
  Steps(1);
  EXPECT_EQ(onEnter->count, 1);
  EXPECT_EQ(onStay->count, stays);
  EXPECT_EQ(onExit->count, 1);
}

namespace {

// On its first contact, gives the other side a listener of its own.
struct GiveEnterListener : roll::Component {
  EnterOnly* given = nullptr;
  void OnCollisionEnter(const roll::Collision& c) override {
    if (!given) given = c.gameObject->AddComponent<EnterOnly>();
  }
};

}  // namespace

TEST_F(PhysicsTest, AListenerAddedByAnEarlierHookHearsTheSameContact) {
  // The floor, made first, is told first: a listener it gives the ball hears this very contact,
  // one the ball gives the floor comes too late for it.
  for (bool floorGives : {true, false}) {
    SCOPED_TRACE(floorGives);
    Clean();
    GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Rigidbody* ball = Ball("Ball", Vector3(0, 1, 0));
    auto* giver = (floorGives ? floor : ball->gameObject())->AddComponent<GiveEnterListener>();
    Steps(60);
    ASSERT_NE(giver->given, nullptr);
    EXPECT_EQ(giver->given->count, floorGives ? 1 : 0);
  }
}

TEST_F(PhysicsTest, PairsEndingAmongManyLeaveTheOthersTheirOwnContacts) {
  // Balls resting side by side on one floor: lifting some and destroying others ends their
  // pairs while the rest go on touching, and each of those still gets its one Stay a step.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  std::vector<Rigidbody*> balls;
  std::vector<HookLog*> logs;
  for (int i = 0; i < 8; ++i) {
    balls.push_back(Ball("Ball" + std::to_string(i), Vector3(-7.0f + 2.0f * static_cast<float>(i), 0.5f, 0)));
    logs.push_back(balls.back()->gameObject()->AddComponent<HookLog>());
  }
  Steps(5);
  std::vector<bool> resting(8, true);
  for (int round = 0; round < 3; ++round) {
    const int lifted = round, destroyed = 7 - round;
    balls[lifted]->SetPosition(balls[lifted]->position() + Vector3(0, 3, 0));
    roll::Object::Destroy(balls[destroyed]->gameObject());
    resting[lifted] = resting[destroyed] = false;
    for (int step = 0; step < 2; ++step) {
      std::vector<int> stays(8, 0);
      for (int i = 0; i < 8; ++i)
        if (resting[i]) stays[i] = logs[i]->Count("CollisionStay");
      Steps(1);
      for (int i = 0; i < 8; ++i) {
        if (!resting[i]) continue;
        EXPECT_EQ(logs[i]->Count("CollisionStay"), stays[i] + 1) << "ball " << i << ", round " << round;
        EXPECT_EQ(logs[i]->entries.back().other, "Floor");
      }
    }
  }
  Steps(60);
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> seq = logs[i]->Sequence();
    ASSERT_GE(seq.size(), 3u) << "ball " << i;
    EXPECT_EQ(std::vector<std::string>(seq.begin(), seq.begin() + 3),
              (std::vector<std::string>{"CollisionEnter:Floor", "CollisionExit:Floor", "CollisionEnter:Floor"}))
        << "ball " << i;
  }
  for (int i = 3; i < 5; ++i) EXPECT_EQ(logs[i]->Sequence(), (std::vector<std::string>{"CollisionEnter:Floor"})) << i;
}

TEST_F(PhysicsTest, CollisionHooksHearOnlyTheLayersTheirComponentAsksFor) {
  // A ball resting on a floor against a wall, and a second ball whose collider sits on a child
  // of another layer than its body's object: a limited listener hears of the layers of the
  // objects the collisions name (a body's object, a static collider's own), an unlimited one
  // beside it of everything.
  constexpr int kFloor = 20, kWall = 21, kBody = 22, kChild = 23;
  GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  floor->SetLayer(kFloor);
  GameObject* wall = Box("Wall", Vector3(1.0f, 1, 0), Vector3(1, 2, 4));
  wall->SetLayer(kWall);
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  auto* limited = ball->gameObject()->AddComponent<HookLog>();
  limited->Hear(LayerMask{(1u << kWall) | (1u << kBody)});
  auto* everything = ball->gameObject()->AddComponent<HookLog>();
  GameObject* other = GameObject::Create("Other");
  other->SetLayer(kBody);
  other->transform()->SetPosition(Vector3(-0.99f, 0.6f, 0));  // clear of the floor
  auto* otherBody = other->AddComponent<Rigidbody>();
  otherBody->SetUseGravity(false);
  GameObject* child = GameObject::Create("OtherChild", other->transform());
  child->SetLayer(kChild);
  child->AddComponent<SphereCollider>();
  auto* otherLog = other->AddComponent<HookLog>();
  otherLog->Hear(LayerMask{1u << kFloor});

  Steps(3);
  auto enters = [](const HookLog* log) {
    std::vector<std::string> out;
    for (const auto& e : log->entries)
      if (e.hook == "CollisionEnter") out.push_back(e.other);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(enters(limited), (std::vector<std::string>{"OtherChild", "Wall"}));
  EXPECT_EQ(enters(everything), (std::vector<std::string>{"Floor", "OtherChild", "Wall"}));
  EXPECT_TRUE(otherLog->entries.empty()) << "the other ball touches only the first one";
  for (const auto& e : limited->entries) EXPECT_NE(e.other, "Floor") << e.hook;
}

TEST_F(PhysicsTest, AContactBeginsForALimitedListenerWhenTheOtherObjectMovesOntoItsLayers) {
  // Only a limited listener on the ball: its contact with the neighbour is not followed at all
  // until the neighbour's object (a static box, or a body whose collider sits on a child of
  // another layer) moves onto a layer the listener asks for, and is not heard of once it moves off.
  constexpr int kAsked = 20, kOther = 21, kChild = 22;
  for (bool neighbourIsBody : {false, true}) {
    SCOPED_TRACE(neighbourIsBody);
    Clean();
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20))->SetLayer(kOther);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
    auto* log = ball->gameObject()->AddComponent<HookLog>();
    log->Hear(LayerMask{1u << kAsked});
    GameObject* neighbour = nullptr;
    if (neighbourIsBody) {
      neighbour = GameObject::Create("Neighbour");
      neighbour->transform()->SetPosition(Vector3(1.0f, 0.5f, 0));
      neighbour->AddComponent<Rigidbody>()->SetIsKinematic(true);
      GameObject* child = GameObject::Create("NeighbourChild", neighbour->transform());
      child->SetLayer(kChild);
      child->AddComponent<SphereCollider>();
    } else {
      neighbour = Box("Neighbour", Vector3(1.0f, 0.5f, 0), Vector3(1, 1, 1));
    }
    neighbour->SetLayer(kOther);
    Steps(5);
    EXPECT_TRUE(log->entries.empty());

    neighbour->SetLayer(kAsked);
    Steps(2);
    const std::string name = neighbourIsBody ? "NeighbourChild" : "Neighbour";
    EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"CollisionEnter:" + name}));
    EXPECT_GE(log->Count("CollisionStay"), 1);

    neighbour->SetLayer(kOther);
    Steps(1);
    const std::size_t heard = log->entries.size();
    Steps(3);
    EXPECT_EQ(log->entries.size(), heard);
    for (const auto& e : log->entries) EXPECT_EQ(e.other, name) << e.hook;
  }
}

TEST_F(PhysicsTest, AListenerAddedBeforeTheFirstTouchHearsIt) {
  // The ball hovers just above the floor, close enough for Bullet to follow the pair but not
  // touching; a listener added then hears the touch when the ball comes down.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.54f, 0));
  ball->SetUseGravity(false);
  ball->SetSleepingEnabled(false);
  Steps(2);
  auto* log = ball->gameObject()->AddComponent<HookLog>();
  Steps(2);
  EXPECT_TRUE(log->entries.empty());
  ball->SetVelocity(Vector3(0, -1, 0));
  Steps(5);
  EXPECT_EQ(log->Sequence(), (std::vector<std::string>{"CollisionEnter:Floor"}));
}
