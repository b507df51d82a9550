// rollrace-skin-icons: draws every player skin's model into a square picture for its shop card
// and writes the PNG that the skin's `icon` names, into the content folder. Run it after changing
// a skin model; the pictures it writes are the game's content.
//
//   rollrace-skin-icons [--content DIR] [--size PX]
//
// It draws with the game's own renderer in a hidden window (SDL's offscreen driver when there is
// no display). The skin list is read as plain JSON rather than loaded as the game's database,
// which insists that every icon already exists: a new skin gets its first icon here.
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

using namespace roll;
namespace fs = std::filesystem;

namespace {

/// A camera a little above the model's front, a sun from the upper left and the model turned a
/// quarter of the way toward the light.
void Stage(const ObjectTemplate& model) {
  World::Get().Reset();
  auto* cameraObject = GameObject::Create("Icon Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0, 0.55f, 2.3f});
  cameraObject->transform()->SetEulerAngles({12, 180, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 34;
  camera->backgroundColor = Color(0.93f, 0.95f, 0.98f, 1);
  auto* sunObject = GameObject::Create("Sun");
  sunObject->transform()->SetEulerAngles({40, 150, 0});
  auto* sun = sunObject->AddComponent<Light>();
  sun->intensity = 1.0f;
  auto* lighting = GameObject::Create("Lighting")->AddComponent<SceneLighting>();
  lighting->ambientLight = Color(0.55f, 0.58f, 0.65f, 1);
  GameObject* holder = GameObject::Create("Model");
  holder->transform()->SetEulerAngles({0, -25, 0});
  Instantiate(model, holder->transform());
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = ROLL_SOURCE_CONTENT_DIR;
  int size = 256;
  CLI::App app{"Draws the shop icon of every player skin into the content folder.", "rollrace-skin-icons"};
  app.add_option("--content", content, "The content folder");
  app.add_option("--size", size, "Width and height of each icon, pixels")->check(CLI::Range(32, 2048));
  CLI11_PARSE(app, argc, argv);

  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings settings;
  settings.title = "skin icons";
  settings.width = size;
  settings.height = size;
  std::string error;
  auto window = Window::Open(settings, &error);
  // Icons are drawn once and shipped, so they get the full quality whatever renderer draws them.
  Renderer::SetQuality(RenderQuality::High);
  if (!window || !Renderer::Init(*window, &error)) {
    std::cerr << "rollrace-skin-icons: cannot draw: " << error << "\n";
    return 1;
  }
  int code = 0;
  try {
    ContentLoader::Init(content);
    const auto skins = nlohmann::json::parse(ContentLoader::Get().ReadFile("assets/player_skins.json"));
    FixedStepClock clock;
    for (const auto& skin : skins.at("skins")) {
      const std::string name = skin.value("name", "");
      const std::string icon = skin.value("icon", "");
      fs::path file;
      std::string reason;
      if (icon.empty() || !ContentLoader::Get().TryResolve(icon, file, reason)) {
        std::cerr << "rollrace-skin-icons: skin \"" << name << "\" names no icon inside the content folder " << reason
                  << "\n";
        code = 1;
        continue;
      }
      Stage(*ContentLoader::Get().LoadTemplate(skin.at("model").get<std::string>()));
      PlayerLoop loop(clock);
      loop.RunFrames(2);
      fs::create_directories(file.parent_path());
      if (!Renderer::Screenshot(file.string())) {
        code = 1;
        continue;
      }
      std::cout << name << ": " << icon << "\n";
    }
  } catch (const ContentError& e) {
    std::cerr << "rollrace-skin-icons: content error: " << e.what() << "\n";
    code = 3;
  } catch (const nlohmann::json::exception& e) {
    std::cerr << "rollrace-skin-icons: assets/player_skins.json: " << e.what() << "\n";
    code = 3;
  }
  World::Get().Reset();
  Renderer::Shutdown();
  return code;
}
