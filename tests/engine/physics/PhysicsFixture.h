#pragma once

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A clean world and physics, and a loop whose frames each run one physics step of 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
  PhysicsTest() { Clean(); }
  ~PhysicsTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  void Steps(int n) { loop.RunFrames(n); }

  /// A static box (a box collider without a body).
  static roll::GameObject* Box(const std::string& name, roll::Vector3 position, roll::Vector3 size,
                               roll::Transform* parent = nullptr) {
    auto* go = roll::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->AddComponent<roll::BoxCollider>()->SetSize(size);
    return go;
  }

  /// A dynamic sphere of radius 0.5 and mass 1.
  static roll::Rigidbody* Ball(const std::string& name, roll::Vector3 position, roll::Transform* parent = nullptr) {
    auto* go = roll::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->AddComponent<roll::SphereCollider>();
    return go->AddComponent<roll::Rigidbody>();
  }

  roll::FixedStepClock clock{0.02};
  roll::PlayerLoop loop{clock};
};

/// Records every contact and trigger hook it gets, with the other object's name.
class HookLog : public roll::Component {
public:
  struct Entry {
    std::string hook;
    std::string other;
  };
  std::vector<Entry> entries;
  roll::Collision lastEnter;
  roll::LayerMask hears = roll::LayerMask::All();

  /// Limits the collision hooks to contacts with objects on these layers.
  void Hear(roll::LayerMask layers) {
    hears = layers;
    CollisionHookLayersChanged();
  }
  roll::LayerMask collisionHookLayers() const override { return hears; }

  void OnCollisionEnter(const roll::Collision& c) override {
    Add("CollisionEnter", c.collider);
    lastEnter = c;
  }
  void OnCollisionStay(const roll::Collision& c) override { Add("CollisionStay", c.collider); }
  void OnCollisionExit(const roll::Collision& c) override { Add("CollisionExit", c.collider); }
  void OnTriggerEnter(roll::Collider* c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(roll::Collider* c) override { Add("TriggerStay", c); }
  void OnTriggerExit(roll::Collider* c) override { Add("TriggerExit", c); }

  int Count(const std::string& hook) const {
    int n = 0;
    for (auto& e : entries) n += e.hook == hook;
    return n;
  }
  /// The hooks in order, Stay hooks left out.
  std::vector<std::string> Sequence() const {
    std::vector<std::string> out;
    for (auto& e : entries)
      if (e.hook.find("Stay") == std::string::npos) out.push_back(e.hook + ":" + e.other);
    return out;
  }

private:
  void Add(const char* hook, roll::Collider* other) {
    entries.push_back({hook, other ? other->gameObject()->name() : "<null>"});
  }
};

inline void ExpectNear(roll::Vector3 actual, roll::Vector3 expected, float tolerance, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
