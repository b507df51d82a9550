#include "game/Race/GhostRacer.h"

#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace roll;

roll::Event<const GhostRacer::Split&> GhostRacer::OnSplit;

void GhostRacer::OnEnable() {
  RaceActions::OnStartCountDown.Subscribe(this, &GhostRacer::Prepare);
  RaceActions::OnStartRace.Subscribe(this, &GhostRacer::RaceStarted);
  RaceActions::OnPlayerFinishRace.Subscribe(this, &GhostRacer::PlayerFinished);
}

void GhostRacer::OnDisable() {
  RaceActions::OnStartCountDown.Unsubscribe(this, &GhostRacer::Prepare);
  RaceActions::OnStartRace.Unsubscribe(this, &GhostRacer::RaceStarted);
  RaceActions::OnPlayerFinishRace.Unsubscribe(this, &GhostRacer::PlayerFinished);
}

void GhostRacer::Prepare() {
  // At the countdown the world is in place, so its content can be named.
  if (prepared) return;
  prepared = true;
  world = BestRun::CurrentWorld(*levelsSO);
  previousBestTime = BestRun::BestTime(world.key);
  // The best run gives the split times whether or not its ghost is shown.
  if (previousBestTime) best = BestRun::LoadGhost(world);
  if (best && BestRun::GhostsOn()) BuildModel(best->skinName);
  run = GhostRecording();
  run.worldHash = world.contentHash;
  run.skinName = playerSkinDatabase->EqquippedSkin().name;
  run.poseInterval = Time::fixedDeltaTime() * static_cast<float>(poseSteps);
}

void GhostRacer::BuildModel(const std::string& skinName) {
  const PlayerSkin* skin = nullptr;
  for (const PlayerSkin& s : playerSkinDatabase->skins)
    if (s.name == skinName) skin = &s;
  // A skin no longer in the shop is shown as the starter skin.
  if (!skin || !skin->model) skin = &playerSkinDatabase->skins.front();
  if (!skin->model) return;
  GameObject* copy = Instantiate(*skin->model, transform());
  if (!copy) return;
  for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>(true)) {
    Color c = r->material()->color();
    c.a *= alpha;
    r->material()->SetColor(c);
    r->castShadows = false;
    r->receiveShadows = false;
  }
  model = copy;
  const GhostPose start = best->PoseAt(0);
  transform()->SetPositionAndRotation(start.position, start.rotation);
}

void GhostRacer::RaceStarted() {
  Prepare();
  racing = true;
  steps = 0;
  startTime = Time::time();
  const RaceManager* manager = RaceManager::instance();
  const GameMechanic* player = manager ? manager->Player() : nullptr;
  const Respawn* respawn = player ? player->GetComponent<Respawn>() : nullptr;
  lastCheckpoint = respawn && respawn->CurrentCheckpoint() ? respawn->CurrentCheckpoint()->CheckpointID() : 0;
}

void GhostRacer::FixedUpdate() {
  if (!racing) return;
  const RaceManager* manager = RaceManager::instance();
  const GameMechanic* player = manager ? manager->Player() : nullptr;
  if (!player || player->FinishRacePosition() != -1) return;
  const float now = Time::fixedTime() - startTime;
  if (steps++ % poseSteps == 0) {
    if (run.poses.empty()) run.firstPoseTime = now;
    Record();
  }
  const Respawn* respawn = player->GetComponent<Respawn>();
  const Checkpoint* checkpoint = respawn ? respawn->CurrentCheckpoint() : nullptr;
  if (!checkpoint || checkpoint->CheckpointID() <= lastCheckpoint) return;
  lastCheckpoint = checkpoint->CheckpointID();
  const auto id = static_cast<std::size_t>(lastCheckpoint);
  if (id >= GhostRecording::kMaxCheckpoints) return;
  if (run.checkpointTimes.size() <= id) run.checkpointTimes.resize(id + 1, -1.0f);
  run.checkpointTimes[id] = now;
  if (!best) return;
  if (std::optional<float> then = best->CheckpointTime(lastCheckpoint))
    OnSplit.Raise(Split{lastCheckpoint, now - *then});
}

void GhostRacer::Record() {
  if (run.poses.size() >= GhostRecording::kMaxPoses) return;
  const GameMechanic* player = RaceManager::instance()->Player();
  const Rigidbody* body = player->myBody.get();
  const Transform* t = player->transform();
  run.poses.push_back({body ? body->position() : t->position(), body ? body->rotation() : t->rotation()});
}

void GhostRacer::PlayerFinished() {
  if (!racing) return;
  racing = false;
  const RaceManager* manager = RaceManager::instance();
  if (!manager) return;
  const FinishedRacer* record = nullptr;
  for (const FinishedRacer& r : manager->FinishedRacers())
    if (r.IsPlayer()) record = &r;
  // Only a run over the line counts: the clock taking the player off the course is no time.
  if (!record || record->Unfinished()) return;
  const float time = record->Time();
  if (run.poses.empty()) {
    run.firstPoseTime = time;
    Record();
  }
  run.finishTime = time;
  BestRun::LastRace last;
  last.world = world.key;
  last.newBest = BestRun::Offer(world, time, run);
  last.best = last.newBest ? std::optional<float>(time) : previousBestTime;
  BestRun::lastRace = last;
  if (previousBestTime) OnSplit.Raise(Split{-1, time - *previousBestTime});
}

void GhostRacer::LateUpdate() {
  GameObject* shown = model.get();
  if (!shown || !best) return;
  const float t = racing || steps > 0 ? Time::time() - startTime : 0;
  // The ball vanishes over the line, and so does its ghost.
  const bool over = t > best->LastPoseTime();
  if (shown->activeSelf() == over) shown->SetActive(!over);
  if (over) return;
  const GhostPose pose = best->PoseAt(t);
  transform()->SetPositionAndRotation(pose.position, pose.rotation);
}

// clang-format off
void GhostRacer::Reflect(TypeBuilder<GhostRacer>& t) {
  t.Field("levelsSO", &GhostRacer::levelsSO).Required()
      .Field("playerSkinDatabase", &GhostRacer::playerSkinDatabase).Required()
      .Field("alpha", &GhostRacer::alpha).Range(0, 1)
      .Field("poseSteps", &GhostRacer::poseSteps).Range(1, 50);
}
// clang-format on

ROLL_COMPONENT(GhostRacer, roll::Component)
