// rollrace: the game's executable. Parses the command line, picks the backends, opens the
// store and the content, and runs the frame loop.
#include "apps/rollrace/ContentDir.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace roll;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;

struct Options {
  bool headless = false;
  std::uint32_t seed = 1;
  std::optional<int> frames;
  std::string dataDir;
  int scene = 0;
  std::string sceneFile;
  std::string contentDir;
  std::string logLevel = "info";
};

std::unique_ptr<KeyValueStore> OpenStore(const Options& o) {
  fs::path dir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
  std::string error;
  if (!dir.empty() && EnsureDataDir(dir, &error)) {
    if (auto store = KeyValueStore::Open(dir / "prefs.db")) return store;
  } else {
    log::Warn("app", "no data folder ({}); progress will not be kept", error.empty() ? "none found" : error);
  }
  log::Warn("app", "using a store in memory; progress will not be kept");
  return KeyValueStore::OpenInMemory();
}

int Run(const Options& o) {
  Application::SetHeadless(o.headless);
  if (!o.headless) {
    std::cerr << "rollrace: this build has no window backend yet; run with --headless\n";
    return 1;
  }

  fs::path content = o.contentDir.empty() ? FindContentDir(ROLL_SOURCE_CONTENT_DIR, ROLL_INSTALLED_CONTENT_DIR) : fs::path(o.contentDir);
  if (content.empty()) {
    std::cerr << "rollrace: no content folder found; give one with --content DIR\n";
    return kExitContent;
  }

  auto store = OpenStore(o);
  Prefs::Use(store.get());
  Random::InitState(o.seed);

  try {
    ContentLoader::Init(content);
    JsonSceneSource scenes(content);
    SceneManager::SetSource(&scenes);
    if (!o.sceneFile.empty())
      ContentLoader::Get().LoadSceneFile(o.sceneFile);
    else if (!SceneManager::LoadSceneNow(o.scene))
      return kExitUsage;

    FixedStepClock fixed;
    PlayerLoop loop(fixed);
    for (int frame = 0; !o.frames || frame < *o.frames; ++frame) {
      if (Application::quitRequested()) break;
      loop.RunFrame();
    }
    World::Get().Reset();
    SceneManager::SetSource(nullptr);
  } catch (const ContentError& e) {
    std::cerr << "rollrace: content error: " << e.what() << "\n";
    return kExitContent;
  }
  Prefs::Use(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Rollrace: race a rolling ball against bots over an obstacle course.", "rollrace"};
  app.set_version_flag("--version", std::string("rollrace ") + ROLLRACE_VERSION);
  app.add_flag("--headless", o.headless, "Run without window or sound, at a fixed 1/60 s per frame");
  app.add_option("--seed", o.seed, "Seed of the random generator (same seed, same race)");
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", o.dataDir, "Folder of the saved progress (default: $XDG_DATA_HOME/rollrace)");
  app.add_option("--scene", o.scene, "Start at this build index")->check(CLI::NonNegativeNumber);
  app.add_option("--scene-file", o.sceneFile, "Open this scene file instead of the build table");
  app.add_option("--content", o.contentDir, "The content folder (default: the repository's or the installed one)");
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::cerr << "rollrace: " << e.what() << "\n\n" << app.help();
    return kExitUsage;
  }
  log::Level level;
  log::ParseLevel(o.logLevel, level);
  log::SetLevel(level);
  return Run(o);
}
