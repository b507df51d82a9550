#pragma once

#include "game/Core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

/// A clean world with a ground slab, a loop stepped at one physics step per frame and input
/// fed by a script. Racers are built inactive, configured, then activated, so that their
/// creation hooks see the fields the test set.
class RacerScene : public ::testing::Test {
protected:
  static constexpr int kGroundLayer = 8;
  static constexpr roll::LayerMask kGround{1u << kGroundLayer};

  RacerScene() {
    Clean();
    roll::Input::SetSource(&script);
  }
  ~RacerScene() override { Clean(); }

  static void Clean() { ResetGameState(); }

  /// A 40 × 1 × 40 slab whose top is at y = 0. As a trigger it is found by the ground checks
  /// and the rays but touches nothing, so bodies glide without friction.
  roll::GameObject* MakeGround(bool trigger, roll::Vector3 center = {}, roll::Vector3 size = {40, 1, 40}) {
    auto* go = roll::GameObject::Create("Ground");
    go->SetLayer(kGroundLayer);
    go->transform()->SetPosition(center + roll::Vector3(0, -0.5f, 0));
    auto* box = go->AddComponent<roll::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }

  /// An inactive racer root with a weightless body, a sphere, a gyroscope and a visual child.
  template <class Mechanic>
  Mechanic* MakeRacer(roll::Vector3 position) {
    auto* go = roll::GameObject::Create("Racer");
    go->SetActive(false);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<roll::Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    go->AddComponent<roll::SphereCollider>();
    auto* gyro = roll::GameObject::Create("Gyroscope", go->transform());
    auto* visual = roll::GameObject::Create("Visual", go->transform());
    auto* racer = go->AddComponent<Mechanic>();
    racer->myBody = body;
    racer->gyroscope = gyro->transform();
    racer->visual = visual;
    racer->groundLayers = kGround;
    racer->forceMode = roll::ForceMode::VelocityChange;
    racer->moveSpeed = 1;
    return racer;
  }

  void Run(int frames) { loop.RunFrames(frames); }

  roll::ScriptedInputSource script;
  roll::FixedStepClock clock{0.02};
  roll::PlayerLoop loop{clock};
};
