// tunnelling: seeded throws of the game's racers (the bot and player templates, their body and
// collider as the content sets them) at a floor as thick as the course's floors (1 m) and a
// wall as thick as its walls (0.5 m), at speeds up to twice the highest speed a racer can
// reach in the game. A throw fails when the racer's centre ever ends a physics step past the
// middle of the floor or wall.
//
//   tunnelling [--throws N] [--seed S]
//
// The highest speed is worked out from the content: a racer's speed cap (`maxVelocity`) is
// applied in its fixed step, before the physics step; a bouncer's impulse comes in a contact
// hook after the step and acts at the next one before the cap sees it, so for one step a
// racer moves at up to the cap plus the bounce's change of velocity (2 × `bounceForce` / mass
// at most, the push and the normal's share together), plus one step of the strongest fan and
// of gravity. The racers' own drivers are switched off, so nothing caps the throw.
#include "game/Core/GameState.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <string>

using namespace roll;
namespace fs = std::filesystem;

namespace {

constexpr float kStep = 0.02f;

// The largest value of a numeric field anywhere in the content's JSON files.
void MaxOfFields(const nlohmann::json& j, std::map<std::string, float>& max) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_number() && max.count(it.key()))
        max[it.key()] = std::max(max[it.key()], it.value().get<float>());
      MaxOfFields(it.value(), max);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) MaxOfFields(e, max);
  }
}

float HighestRacerSpeed(float mass) {
  std::map<std::string, float> max{{"maxVelocity", 0.f}, {"bounceForce", 0.f}, {"fanSpeed", 0.f}};
  for (const auto& entry : fs::recursive_directory_iterator(ROLL_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded()) MaxOfFields(j, max);
  }
  const float speed =
      max["maxVelocity"] + 2 * max["bounceForce"] / mass + max["fanSpeed"] * kStep / mass + 9.81f * kStep;
  std::printf("highest racer speed: %.1f m/s (cap %.1f, bounce %.1f, fan %.1f)\n", speed, max["maxVelocity"],
              max["bounceForce"], max["fanSpeed"]);
  return speed;
}

GameObject* StaticBox(const char* name, Vector3 centre, Vector3 size) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

}  // namespace

int main(int argc, char** argv) {
  int throws = 10000;
  std::uint32_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--throws" && i + 1 < argc) {
      throws = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: tunnelling [--throws N] [--seed S]\n");
      return 2;
    }
  }
  log::SetLevel(log::Level::Warn);
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();

  // The floor's top at y = 0, 1 m thick; the wall's face at z = 20, 0.5 m thick, standing on it.
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
  StaticBox("Wall", Vector3(0, 30, 20.25f), Vector3(200, 60, 0.5f));

  Rigidbody* racers[2] = {};
  const char* templates[] = {"templates/racers/bot.json", "templates/racers/player.json"};
  float lightest = 1e9f;
  for (int k = 0; k < 2; ++k) {
    GameObject* go = Instantiate(*ContentLoader::Get().LoadTemplate(templates[k]),
                                 Vector3(50.0f * static_cast<float>(k) - 25, 10, -50), Quaternion::identity());
    if (auto* mechanic = go->GetComponent<GameMechanic>()) mechanic->SetEnabled(false);
    racers[k] = go->GetComponent<Rigidbody>();
    if (!racers[k]) {
      std::printf("%s has no body\n", templates[k]);
      return 1;
    }
    lightest = std::min(lightest, racers[k]->mass());
  }
  const float top = 2 * HighestRacerSpeed(lightest);
  const float radius = racers[0]->GetComponent<SphereCollider>()->radius();

  // Runs `count` throws; returns how many went through.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  int atFloor = 0;
  float fastest = 0, deepest = 0;
  auto run = [&](int count, bool report) {
    int through = 0;
    for (int t = 0; t < count; ++t) {
      Rigidbody* body = racers[t % 2];
      const bool floor = unit(random) < 0.5f;
      const float speed = 1 + (top - 1) * unit(random);
      const float tilt = 70.0f * std::numbers::pi_v<float> / 180.0f * unit(random);  // from the surface's normal
      const float heading = 2 * std::numbers::pi_v<float> * unit(random);
      const float distance = 0.55f + 3.5f * unit(random);  // of the centre from the surface at the start
      Vector3 start, direction;
      if (floor) {
        start = Vector3(20 * unit(random) - 10, distance, 20 * unit(random) - 10);
        direction = Vector3(std::sin(tilt) * std::cos(heading), -std::cos(tilt), std::sin(tilt) * std::sin(heading));
      } else {
        start = Vector3(20 * unit(random) - 10, 3 + 20 * unit(random), 20 - distance);
        direction = Vector3(std::sin(tilt) * std::cos(heading), std::sin(tilt) * std::sin(heading), std::cos(tilt));
      }
      body->SetPosition(start);
      body->SetVelocity(direction * speed);
      body->SetAngularVelocity(Vector3(unit(random), unit(random), unit(random)) * 20.0f);
      if (report) {
        atFloor += floor ? 1 : 0;
        fastest = std::max(fastest, speed);
      }

      for (int step = 0; step < 25; ++step) {
        Physics::Simulate(kStep);
        const Vector3 p = body->position();
        // How far the centre went past the surface's middle; above 0 the racer went through.
        const float past = floor ? -0.5f - p.y : p.z - 20.25f;
        if (report) deepest = std::max(deepest, radius - (floor ? p.y : 20 - p.z));
        if (past > 0 || !std::isfinite(p.x + p.y + p.z)) {
          if (report)
            std::printf(
                "throw %d went through the %s: %s at %.1f m/s from (%.2f, %.2f, %.2f), step %d at (%.2f, "
                "%.2f, %.2f)\n",
                t, floor ? "floor" : "wall", templates[t % 2], speed, start.x, start.y, start.z, step, p.x, p.y, p.z);
          ++through;
          break;
        }
      }
      body->SetPosition(Vector3(50.0f * static_cast<float>(t % 2) - 25, 10, -50));
      body->SetVelocity(Vector3::zero());
    }
    return through;
  };
  const int through = run(throws, true);
  // The same throws without the sweep, to show that they would go through without it.
  CollisionDetectionMode modes[2];
  for (int k = 0; k < 2; ++k) {
    modes[k] = racers[k]->collisionDetectionMode();
    racers[k]->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
  }
  const int control = 200;
  const int discreteThrough = run(control, false);
  for (int k = 0; k < 2; ++k) racers[k]->SetCollisionDetectionMode(modes[k]);
  std::printf(
      "tunnelling: %d throws (%d at the floor, %d at the wall) at up to %.1f m/s, %d went through; the deepest a "
      "racer sank into a surface was %.3f m (without the sweep %d of %d throws went through)\n",
      throws, atFloor, throws - atFloor, fastest, through, deepest, discreteThrough, control);
  ResetGameState();
  ContentLoader::Shutdown();
  return through == 0 ? 0 : 1;
}
