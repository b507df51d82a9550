#include "game/Race/ReplayDeck.h"

#include "game/Progress/LevelsSO.h"
#include "game/Race/BestRun.h"
#include "game/Race/RaceManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

using namespace roll;

void ReplayDeck::StartRecording(RaceReplay header, std::function<void(const RaceReplay&)> onRaceDone) {
  mode_ = Mode::Record;
  header_ = std::move(header);
  tape_ = header_;
  onRaceDone_ = std::move(onRaceDone);
  loaded_ = false;
  firstRace_ = true;
}

void ReplayDeck::StartPlaying(RaceReplay tape) {
  mode_ = Mode::Play;
  tape_ = std::move(tape);
  onRaceDone_ = {};
  loaded_ = false;
  nextPush_ = 0;
  // The race scene is loaded next, with the clock where it stood when the recording began.
  Time::RestoreState(tape_.clock);
}

void ReplayDeck::Stop() {
  mode_ = Mode::Off;
  tape_ = RaceReplay();
  onRaceDone_ = {};
  loaded_ = false;
}

std::int64_t ReplayDeck::Frame() { return loaded_ ? Time::frameCount() - loadFrame_ : 0; }

std::vector<RaceReplay::Racer> ReplayDeck::Standings(const RaceManager& race) {
  std::vector<RaceReplay::Racer> out;
  int place = 0;
  for (const auto& racer : race.RankedRacers()) {
    RaceReplay::Racer r;
    r.position = ++place;
    if (racer) {
      r.isPlayer = racer.get() == race.Player();
      if (const int p = racer->FinishRacePosition(); p != -1) {
        const FinishedRacer& record = race.FinishedRacers()[static_cast<std::size_t>(p)];
        if (!record.Unfinished()) r.time = record.Time();
      }
    }
    out.push_back(r);
  }
  return out;
}

void ReplayDeck::RaceLoaded() {
  if (mode_ == Mode::Off) return;
  loaded_ = true;
  loadFrame_ = Time::frameCount();
  if (mode_ == Mode::Record) {
    header_.clock = Time::SaveState();
    // Each race of a run is a recording of its own, with a seed of its own.
    const std::uint32_t seed = firstRace_ ? header_.seed : Random::NextUInt();
    firstRace_ = false;
    tape_ = header_;
    tape_.seed = seed;
    tape_.tutorialFinished = Prefs::GetInt("Is Tutorial Finished", 0) == 1;
  } else {
    nextPush_ = 0;
  }
  Random::InitState(tape_.seed);
}

void ReplayDeck::RaceStarted(const LevelsSO& levels) {
  if (mode_ != Mode::Record || !loaded_) return;
  tape_.level = levels.LevelCount();
  tape_.world = levels.WorldLevel() + 1;
  const BestRun::World world = BestRun::CurrentWorld(levels);
  tape_.worldKey = world.key;
  tape_.worldHash = world.contentHash;
}

void ReplayDeck::BeforeFrame() {
  if (mode_ == Mode::Off || !loaded_) return;
  const std::int64_t frame = Frame() + 1;
  if (mode_ == Mode::Record) {
    const float scale = Time::timeScale();
    const float last = tape_.timeScales.empty() ? 1.0f : tape_.timeScales.back().scale;
    if (scale != last) tape_.timeScales.push_back({frame, scale});
    return;
  }
  float scale = 1;
  for (const RaceReplay::TimeScale& s : tape_.timeScales)
    if (s.frame <= frame) scale = s.scale;
  Time::SetTimeScale(scale);
}

void ReplayDeck::Pressed(Vector3 direction) {
  if (mode_ == Mode::Record && loaded_ && tape_.pushes.size() < RaceReplay::kMaxPushes)
    tape_.pushes.push_back({Frame(), direction});
}

std::optional<Vector3> ReplayDeck::PressNow() {
  if (mode_ != Mode::Play || !loaded_) return std::nullopt;
  const std::int64_t frame = Frame();
  while (nextPush_ < tape_.pushes.size() && tape_.pushes[nextPush_].frame < frame) ++nextPush_;
  if (nextPush_ < tape_.pushes.size() && tape_.pushes[nextPush_].frame == frame)
    return tape_.pushes[nextPush_++].direction;
  return std::nullopt;
}

void ReplayDeck::OpeningSkipped() {
  if (mode_ == Mode::Record && loaded_ && tape_.skipFrame < 0) tape_.skipFrame = Frame();
}

bool ReplayDeck::SkipOpeningNow() { return mode_ == Mode::Play && loaded_ && tape_.skipFrame == Frame(); }

void ReplayDeck::StartPushed(Vector3 direction) {
  if (mode_ == Mode::Record && loaded_) tape_.startPush = direction;
}

std::optional<Vector3> ReplayDeck::StartPushNow() {
  if (mode_ != Mode::Play || !loaded_) return std::nullopt;
  return tape_.startPush;
}

void ReplayDeck::FrameEnded(const RaceManager& race) {
  // Only a race played by hand is ended by leaving it; `--race` takes its own result.
  if (mode_ != Mode::Record || !loaded_ || !onRaceDone_) return;
  tape_.frames = Frame();
  tape_.result = Standings(race);
}

void ReplayDeck::RaceLeft(RaceManager& race) {
  if (mode_ != Mode::Record || !loaded_) return;
  loaded_ = false;
  // A race restarted or left before the player's finish is not kept.
  if (!race.IsPlayerFinishRace() || !onRaceDone_) return;
  onRaceDone_(tape_);
}
