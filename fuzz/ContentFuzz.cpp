// One content file through the loader, as the game reads it: a scene, a template, an asset,
// the layer table or the scene index, told apart by the keys it holds. A file that loads is
// woken and run for a few frames. Whatever the bytes, the result is a load or a ContentError
// naming the file, never a crash, an assertion or a hang.
#include "game/Core/GameState.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace roll;

namespace {

constexpr int kFrames = 3;

// A copy of the game's content to load the fuzzed file in (its references reach the real
// templates, assets and scenes), and a folder for a fuzzed layer table.
struct Folders {
  fs::path content, layers;
  Folders() {
    char pattern[] = "/tmp/rollrace_fuzz_XXXXXX";
    const fs::path root = mkdtemp(pattern);
    content = root / "content";
    layers = root / "layers";
    fs::copy(ROLL_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::create_directories(content / "fuzz");
    fs::create_directories(layers / "settings");
    log::SetLevel(log::Level::Off);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(content.parent_path(), ec);
  }
};

const Folders& Dirs() {
  static const Folders folders;
  return folders;
}

void Write(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Clean() { ResetGameState(); }

void Run() {
  FixedStepClock clock;
  PlayerLoop loop(clock);
  loop.RunFrames(kFrames);
}

enum class Kind { Scene, Template, Asset, Layers, Index };

Kind KindOf(std::string_view text) {
  const std::string_view head = text.substr(0, 4096);
  if (head.find("\"objects\"") != std::string_view::npos) return Kind::Scene;
  if (head.find("\"object\"") != std::string_view::npos) return Kind::Template;
  if (head.find("\"layers\"") != std::string_view::npos) return Kind::Layers;
  if (head.find("\"scenes\"") != std::string_view::npos) return Kind::Index;
  if (head.find("\"type\"") != std::string_view::npos) return Kind::Asset;
  return static_cast<Kind>(text.size() % 5);
}

void Load(Kind kind, std::string_view text) {
  const Folders& d = Dirs();
  switch (kind) {
    case Kind::Scene: {
      ContentLoader::Init(d.content);
      Physics::LoadCollisionMatrix();
      World& w = World::Get();
      Scene* scene = w.CreateScene("fuzz", "fuzz/scene.json", -1);
      w.SetActiveScene(scene);
      w.Wake(ContentLoader::Get().BuildSceneText(text, "fuzz/scene.json", *scene));
      Run();
      return;
    }
    case Kind::Template: {
      ContentLoader::Init(d.content);
      Physics::LoadCollisionMatrix();
      Write(d.content / "fuzz/t.json", text);
      World& w = World::Get();
      w.SetActiveScene(w.CreateScene("fuzz", "fuzz/t.json", -1));
      Instantiate(*ContentLoader::Get().LoadTemplate("fuzz/t.json"));
      Run();
      return;
    }
    case Kind::Asset:
      ContentLoader::Init(d.content);
      Write(d.content / "fuzz/a.json", text);
      ContentLoader::Get().LoadAsset("fuzz/a.json");
      return;
    case Kind::Layers:
      Write(d.layers / "settings/layers.json", text);
      ContentLoader::Init(d.layers);
      Physics::LoadCollisionMatrix();
      return;
    case Kind::Index:
      Write(d.content / "scenes/index.json", text);
      JsonSceneSource source(d.content);
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Clean();
  Random::InitState(1);
  try {
    Load(KindOf(text), text);
  } catch (const ContentError& e) {
    // A rejection names its file and the place in it (a JSON pointer, or a line).
    if (e.file().empty() || (e.location().empty() && e.line() <= 0)) __builtin_trap();
  }
  Clean();
  ContentLoader::Shutdown();
  return 0;
}
