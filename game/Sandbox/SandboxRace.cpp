#include "game/Sandbox/SandboxRace.h"

#include "game/Race/RaceActions.h"
#include "game/Race/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace roll;

void SandboxRace::Awake() {
  for (int i = 0; i < checkpointsParent->childCount(); ++i)
    if (auto* checkpoint = checkpointsParent->GetChild(i)->gameObject()->GetComponent<Checkpoint>()) {
      // The ID is the child index, not the position in `checkpoints`: if child 1 of three has no
      // Checkpoint, the list holds IDs 0 and 2.
      checkpoint->SetCheckpointID(i);
      checkpoints.emplace_back(checkpoint);
    }
  SpawnRacers();
}

void SandboxRace::SpawnRacers() {
  const int n = spawnLocationsParent->childCount();
  const Vector3 lift = Vector3::up() * spawnOffset;
  const int q = n / playerSpawnCoef;
  const int playerIndex = q > 0 ? Random::Range(0, q) : 0;
  if (player && n > 0) {
    player->transform()->SetPosition(spawnLocationsParent->GetChild(playerIndex)->position() + lift);
    player->SetEnabled(false);
    racers.emplace_back(player.get());
  }
  int botNumber = 0;
  for (int j = 0; j < n; ++j) {
    if (player && j == playerIndex) continue;
    GameObject* go =
        Instantiate(*botTemplate, spawnLocationsParent->GetChild(j)->position() + lift, Quaternion::identity());
    go->SetName("Bot " + std::to_string(++botNumber));
    auto* bot = go->GetComponent<GameMechanic>();
    if (!bot) continue;
    if (!botColors.empty() && bot->visual)
      if (Transform* body = bot->visual->transform()->Find("Body"))
        if (auto* renderer = body->gameObject()->GetComponent<MeshRenderer>())
          renderer->material()->SetColor(botColors[static_cast<std::size_t>(botNumber - 1) % botColors.size()]);
    bot->SetEnabled(false);
    racers.emplace_back(bot);
    ++botCount;
  }
  racerCount = static_cast<int>(racers.size());
  Checkpoint* first = checkpoints.empty() ? nullptr : checkpoints.front().get();
  for (const auto& racer : racers)
    if (auto* respawn = racer->GetComponent<Respawn>()) respawn->SetCurrentCheckpoint(first);
}

void SandboxRace::OnEnable() {
  RaceActions::OnStartRace.Subscribe(this, &SandboxRace::StartRace);
  RaceActions::OnRacerFinishRace.Subscribe(this, &SandboxRace::RacerFinishRace);
}

void SandboxRace::OnDisable() {
  // Ends the pending start or timeout wait too, so neither fires while the component is disabled.
  StopAllRoutines();
  RaceActions::OnStartRace.Unsubscribe(this, &SandboxRace::StartRace);
  RaceActions::OnRacerFinishRace.Unsubscribe(this, &SandboxRace::RacerFinishRace);
}

void SandboxRace::Start() { StartRoutine(RaceRoutine()); }

Routine SandboxRace::RaceRoutine() {
  co_await Seconds(startDelay);
  RaceActions::OnStartRace.Raise();
  // StartRace sets `startTime`, so the start has to be raised before this wait can measure the
  // timeout.
  co_await Until([this] { return over || Time::time() - startTime >= raceTimeout; });
  if (!over) ReportEnd("called off");
}

void SandboxRace::StartRace() {
  // A repeated start event would otherwise move `startTime` and shorten the recorded times.
  if (started) return;
  started = true;
  startTime = Time::time();
  for (const auto& racer : racers)
    if (racer) racer->SetEnabled(true);
  log::Info("race", "started with {} racers", racers.size());
}

void SandboxRace::RacerFinishRace(GameMechanic* racer) {
  // Only this race's racers, once each: a finished racer stays kinematic inside the line's
  // volume and is not reported again, but a second collider on a finish layer would be.
  if (!started || over || !racer || racer->FinishRacePosition() != -1) return;
  // Matched by pointer against this race's own list; an outside racer would take a place and bring
  // `finishes` to `racerCount` too early.
  bool ours = false;
  for (const auto& r : racers) ours = ours || r.get() == racer;
  if (!ours) return;

  // Taken before the entry is added: the third finisher sees two entries, so it gets position 2
  // and place 3.
  const int position = static_cast<int>(finishes.size());
  Finish f;
  f.name = racer->gameObject()->name();
  f.place = position + 1;
  f.time = Time::time() - startTime;
  f.isPlayer = racer == player.get();
  finishes.push_back(f);
  racer->FinishRace(position);
  log::Info("race", "{} finished in place {} after {:.2f} s", f.name, f.place, f.time);
  if (static_cast<int>(finishes.size()) == racerCount) {
    log::Info("race", "all finished: {} racers in {:.2f} s", finishes.size(), f.time);
    over = true;
  }
}

void SandboxRace::ReportEnd(const char* how) {
  over = true;
  int botsFinished = 0;
  for (const Finish& f : finishes)
    if (!f.isPlayer) ++botsFinished;
  log::Info("race", "{} after {:.2f} s: {} of {} racers finished ({} of {} bots)", how,
            started ? Time::time() - startTime : 0.0f, finishes.size(), racerCount, botsFinished, botCount);
  for (const auto& r : racers) {
    // A finishing position of -1 means the racer has not finished; the -1 printed below instead
    // means it has no checkpoint.
    if (!r || r->FinishRacePosition() != -1) continue;
    const Vector3 p = r->transform()->position();
    const auto* respawn = r->GetComponent<Respawn>();
    const Checkpoint* checkpoint = respawn ? respawn->CurrentCheckpoint() : nullptr;
    log::Info("race", "{} still racing at ({:.1f}, {:.1f}, {:.1f}), checkpoint {}", r->gameObject()->name(), p.x, p.y,
              p.z, checkpoint ? checkpoint->CheckpointID() : -1);
  }
}

void SandboxRace::OnDestroy() {
  // A race that ended by its last finish or by the timeout has already set `over`, so its end is
  // not reported twice.
  if (!over) ReportEnd("stopped");
}

// clang-format off
void SandboxRace::Reflect(TypeBuilder<SandboxRace>& t) {
  t.Field("player", &SandboxRace::player)
      .Field("botTemplate", &SandboxRace::botTemplate).Required()
      .Field("spawnLocationsParent", &SandboxRace::spawnLocationsParent).Required()
      .Field("playerSpawnCoef", &SandboxRace::playerSpawnCoef).Min(1)
      .Field("spawnOffset", &SandboxRace::spawnOffset)
      .Field("checkpointsParent", &SandboxRace::checkpointsParent).Required()
      .Field("startDelay", &SandboxRace::startDelay).Min(0)
      .Field("raceTimeout", &SandboxRace::raceTimeout).Min(0)
      .Field("botColors", &SandboxRace::botColors);
}
// clang-format on

ROLL_COMPONENT(SandboxRace, roll::Component)
