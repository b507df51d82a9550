// rollrace-sandbox-race: one headless race over a world, run by the sandbox race starter, with
// the command line and the result file of `rollrace --headless --race`. It stands in for the
// game where the race scene is not wanted: bots only, no menus, no opening flight.
#include "tools/balance/SandboxWorldRace.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
  SandboxWorldRace::Options o;
  bool headless = false;
  bool race = false;
  std::string resultFile;
  std::string dataDir;
  std::string content = ROLL_SOURCE_CONTENT_DIR;
  CLI::App app{"One headless race of bots over a world, written as a race result.", "rollrace-sandbox-race"};
  app.add_flag("--headless", headless, "Accepted for the game's command line; the race is always headless");
  app.add_flag("--race", race, "Accepted for the game's command line");
  app.add_option("--seed", o.seed, "Seed of the random generator");
  app.add_option("--world", o.world, "Race this world (1 = the first of the level list)")->check(CLI::PositiveNumber);
  app.add_option("--result", resultFile, "Write the result as JSON to FILE");
  app.add_option("--time-limit", o.timeLimit, "Seconds of game time after the start")->check(CLI::PositiveNumber);
  app.add_option("--content", content, "The content folder");
  app.add_option("--data-dir", dataDir, "Accepted for the game's command line; nothing is stored");
  std::string record;
  app.add_option("--record", record, "Accepted for the game's command line; a sandbox race keeps no replay");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  roll::log::SetLevel(roll::log::Level::Warn);
  roll::Application::SetHeadless(true);

  const auto wallStart = std::chrono::steady_clock::now();
  SandboxWorldRace::Result result;
  try {
    roll::ContentLoader::Init(content);
    result = SandboxWorldRace::Run(o);
  } catch (const roll::ContentError& e) {
    std::cerr << "rollrace-sandbox-race: content error: " << e.what() << "\n";
    return 3;
  } catch (const std::out_of_range& e) {
    std::cerr << "rollrace-sandbox-race: " << e.what() << "\n";
    return 3;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  for (const auto& r : result.racers)
    std::cout << (r.position >= 0 ? std::to_string(r.position + 1) : std::string("-")) << "\t" << r.name << "\t"
              << r.time << " s\t" << r.respawns << " respawns\n";
  if (!resultFile.empty()) {
    std::ofstream out(resultFile, std::ios::binary | std::ios::trunc);
    out << SandboxWorldRace::ToJson(result, wall);
    if (!out) {
      std::cerr << "rollrace-sandbox-race: cannot write " << resultFile << "\n";
      return 1;
    }
  }
  return 0;
}
