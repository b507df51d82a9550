#pragma once

#include "game/Core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

/// A clean world and a loop stepped at one physics step per frame, with weightless balls that
/// glide where they are sent.
class ObstacleScene : public ::testing::Test {
protected:
  ObstacleScene() { Clean(); }
  ~ObstacleScene() override { Clean(); }
  static void Clean() { ResetGameState(); }

  roll::Rigidbody* MakeBall(roll::Vector3 position, roll::Vector3 velocity, int layer = 0) {
    auto* go = roll::GameObject::Create("Ball");
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<roll::Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    go->AddComponent<roll::SphereCollider>();
    body->SetVelocity(velocity);
    return body;
  }

  roll::FixedStepClock clock{0.02};
  roll::PlayerLoop loop{clock};
};
