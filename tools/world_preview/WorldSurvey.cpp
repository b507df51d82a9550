#include "tools/world_preview/WorldSurvey.h"

#include "game/Obstacles/FakeTile.h"
#include "game/Obstacles/Mover.h"
#include "game/Obstacles/RotatingPlatform.h"
#include "game/Obstacles/Rotator.h"
#include "game/Progress/Level.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishLine.h"
#include "game/Race/RaceTrack.h"

#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

using namespace roll;

namespace {

// The components that make an obstacle of the object they sit on. Parts of an obstacle that
// only relay contacts or turn a fan's blades are not counted again.
const std::set<std::string>& ObstacleKinds() {
  static const std::set<std::string> kinds = {"Bouncer",  "Bridge", "BodyRotator",     "ConveyorBelt",     "Fan",
                                              "FakeTile", "Mover",  "PendulumRotator", "RotatingPlatform", "Rotator"};
  return kinds;
}

WorldSurvey::Volume VolumeOf(const Collider& c) {
  WorldSurvey::Volume v;
  c.GetBounds(v.center, v.extents);
  return v;
}

bool UnderScenery(const Transform* t, const Transform* root) {
  for (; t && t != root; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (go->name() == "Scenery" || go->CompareTag(Level::kCameraPathTag)) return true;
  }
  return false;
}

// What moves a carrying platform is part of it: a spinner turning a turntable's disc, a mover
// taking a ferry across. Counted once, as the platform.
struct Drives {
  std::vector<const Transform*> platforms;
  std::vector<std::pair<std::string, const Transform*>> drivers;  // kind, what it moves
};

bool MovesPlatform(const Transform* moved, const Drives& d) {
  for (const Transform* platform : d.platforms)
    for (const Transform* t = platform; t; t = t->parent())
      if (t == moved) return true;
  return false;
}

void Walk(Transform* t, Transform* root, int killLayer, int groundLayer, WorldSurvey& s, Drives& drives) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const bool scenery = UnderScenery(t, root);
  for (const auto& component : go->components()) {
    const TypeInfo* type = TypeRegistry::TypeOf(component.get());
    if (!type) continue;
    if (ObstacleKinds().count(type->name)) {
      std::string kind = type->name;
      if (const auto* tile = dynamic_cast<const FakeTile*>(component.get()))
        kind = tile->isFake ? "FakeTile" : "RealTile";
      ++s.obstacles[kind];
      if (const auto* platform = dynamic_cast<const RotatingPlatform*>(component.get()))
        drives.platforms.push_back(platform->rotatingPlatform.get());
      if (const auto* mover = dynamic_cast<const Mover*>(component.get()))
        drives.drivers.emplace_back(kind, mover->objectTransform.get());
      if (type->name == "Rotator")
        drives.drivers.emplace_back(kind, static_cast<const Rotator*>(component.get())->objectToRotateTransform.get());
    }
    if (const auto* collider = dynamic_cast<const Collider*>(component.get())) {
      if (go->layer() == killLayer) s.killVolumes.push_back(VolumeOf(*collider));
      if (go->GetComponent<FinishLine>()) s.finishLines.push_back(VolumeOf(*collider));
      if (go->layer() == groundLayer && !collider->isTrigger() && !scenery) {
        const WorldSurvey::Volume v = VolumeOf(*collider);
        const float top = v.center.y + v.extents.y;
        s.groundLow = s.hasGround ? std::min(s.groundLow, top) : top;
        s.groundHigh = s.hasGround ? std::max(s.groundHigh, top) : top;
        s.hasGround = true;
      }
    }
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        renderer && !scenery && go->layer() != killLayer) {
      const Bounds b = renderer->bounds();
      if (!s.hasCourse) {
        s.course = b;
        s.hasCourse = true;
      } else {
        s.course.Encapsulate(b.min());
        s.course.Encapsulate(b.max());
      }
    }
  }
  for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i), root, killLayer, groundLayer, s, drives);
}

}  // namespace

float WorldSurvey::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < racingLine.size(); ++i) length += Vector3::Distance(racingLine[i - 1], racingLine[i]);
  return length;
}

std::string WorldSurvey::ToJson(const std::string& world) const {
  auto round = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
  nlohmann::json j;
  j["world"] = world;
  j["length"] = round(Length());
  j["groundHeight"] = {{"low", round(groundLow)}, {"high", round(groundHigh)}};
  j["courseBounds"] = {{"min", {round(course.min().x), round(course.min().y), round(course.min().z)}},
                       {"max", {round(course.max().x), round(course.max().y), round(course.max().z)}}};
  j["checkpoints"] = checkpoints.size();
  j["spawnPoints"] = spawnPoints.size();
  j["killVolumes"] = killVolumes.size();
  j["obstacles"] = obstacles;
  return j.dump(2) + "\n";
}

WorldSurvey WorldSurvey::Of(GameObject& root, const std::string& file) {
  const RaceTrack* track = root.GetComponent<RaceTrack>();
  if (!track) throw ContentError(file, "/object", "the world's root has no RaceTrack (spawn points, checkpoints)");
  WorldSurvey s;
  Vector3 start;
  const Transform* spawns = track->spawnLocationsParent.get();
  for (int i = 0; i < spawns->childCount(); ++i) {
    s.spawnPoints.push_back(spawns->GetChild(i)->position());
    start += s.spawnPoints.back() / static_cast<float>(spawns->childCount());
  }
  if (!s.spawnPoints.empty()) s.racingLine.push_back(start);
  const Transform* checkpoints = track->checkpointsParent.get();
  for (int i = 0; i < checkpoints->childCount(); ++i) {
    const GameObject* go = checkpoints->GetChild(i)->gameObject();
    if (!go->GetComponent<Checkpoint>()) continue;
    const Collider* collider = go->GetComponent<Collider>();
    s.checkpoints.push_back(collider ? VolumeOf(*collider) : Volume{go->transform()->position(), Vector3::one()});
    s.racingLine.push_back(s.checkpoints.back().center);
  }
  s.racingLine.push_back(track->finalLine->position());
  Drives drives;
  Walk(root.transform(), root.transform(), Layers::NameToLayer("Kill"), Layers::NameToLayer("Ground"), s, drives);
  for (const auto& [kind, moved] : drives.drivers)
    if (moved && MovesPlatform(moved, drives) && --s.obstacles[kind] == 0) s.obstacles.erase(kind);
  return s;
}
