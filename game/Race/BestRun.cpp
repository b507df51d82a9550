#include "game/Race/BestRun.h"

#include "game/Progress/LevelsSO.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonTemplate.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <cmath>
#include <filesystem>

using namespace roll;

std::optional<BestRun::LastRace> BestRun::lastRace;

std::string BestRun::WorldKey(const LevelsSO& levels) {
  const auto* file = dynamic_cast<const JsonTemplate*>(levels.CurrentWorldTemplate());
  std::string key = file ? std::filesystem::path(file->path()).stem().string() : std::string();
  return key.empty() ? "world" + std::to_string(levels.WorldLevel() + 1) : key;
}

BestRun::World BestRun::CurrentWorld(const LevelsSO& levels) {
  World world;
  world.key = WorldKey(levels);
  const auto* file = dynamic_cast<const JsonTemplate*>(levels.CurrentWorldTemplate());
  if (file && ContentLoader::initialized()) {
    try {
      world.contentHash = ContentHash(ContentLoader::Get().ReadFile(file->path()));
    } catch (const ContentError& e) {
      log::Warn("race", "the world's content cannot be read again for its hash: {}", e.what());
    }
  }
  return world;
}

std::string BestRun::BestTimeKey(const std::string& world) { return "Best Time " + world; }
std::string BestRun::GhostKey(const std::string& world) { return "Best Run " + world; }

std::optional<float> BestRun::BestTime(const std::string& world) {
  const std::string key = BestTimeKey(world);
  if (!Prefs::HasKey(key)) return std::nullopt;
  const float t = Prefs::GetFloat(key, -1);
  if (!std::isfinite(t) || t <= 0) return std::nullopt;
  return t;
}

std::optional<GhostRecording> BestRun::LoadGhost(const World& world) {
  const std::string key = GhostKey(world.key);
  if (!Prefs::HasKey(key)) return std::nullopt;
  std::string error;
  std::optional<GhostRecording> ghost = GhostRecording::Decode(Prefs::GetString(key), &error);
  if (!ghost) {
    log::Warn("race", "the best run of {} is left out: {}", world.key, error);
    return std::nullopt;
  }
  if (ghost->worldHash != world.contentHash) {
    log::Info("race", "the best run of {} was raced on another version of the course; no ghost", world.key);
    return std::nullopt;
  }
  return ghost;
}

bool BestRun::Offer(const World& world, float time, const GhostRecording& ghost) {
  if (!std::isfinite(time) || time <= 0) return false;
  if (std::optional<float> best = BestTime(world.key); best && *best <= time) return false;
  const std::string text = ghost.Encode();
  return Prefs::Transaction(
      [&] { return Prefs::SetFloat(BestTimeKey(world.key), time) && Prefs::SetString(GhostKey(world.key), text); });
}

bool BestRun::GhostsOn() { return Prefs::GetInt(kGhostSettingsKey, 0) != 1; }
