// rollrace-world-preview: draws a race world as a designer wants to see it and measures it.
//
//   rollrace-world-preview WORLD --out DIR [--width PX]  top.png, side.png and figures.json in DIR
//   rollrace-world-preview WORLD --picture FILE  the world's picture for the level list
//
// WORLD is a world template's content path (templates/worlds/world1.json) or a level number
// (1 = the first world of assets/levels.json). The top view shows the whole course from above
// and the side view from its right, both without perspective, with the checkpoints (yellow),
// spawn points (cyan), finish line (magenta) and kill volumes (red) marked. The picture is a
// perspective view over the start, in the world's own sky and fog.
//
// It draws with the game's renderer in a hidden window (SDL's offscreen driver when there is
// no display). Exit codes: 1 cannot draw, 2 bad arguments, 3 content error, 4 cannot write.
#include "tools/world_preview/WorldSurvey.h"

#include "game/Progress/LevelsSO.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <stb_image_write.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace roll;
namespace fs = std::filesystem;

namespace {

constexpr int kExitCannotDraw = 1;
constexpr int kExitUsage = 2;
constexpr int kExitContent = 3;
constexpr int kExitOutput = 4;

// Every view is drawn into one window and cut to its own size.
constexpr int kWindowWidth = 1600;
constexpr int kWindowHeight = 900;
// The level picture: drawn at twice its size in the middle of the window and shrunk, which
// smooths its edges, with a vertical field of view of kPictureFieldOfView degrees.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
constexpr int kPictureShrink = 2;
constexpr float kPictureFieldOfView = 45;
// Metres of room round the course in the plans.
constexpr float kMargin = 4;

struct Frame {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
};

bool WritePng(const fs::path& file, const Frame& f, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), f.w, f.h, 4, f.rgba.data(), f.w * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Draws two frames (obstacles take their first poses) and reads the second back, opaque.
bool Draw(Frame& frame) {
  FixedStepClock clock;
  PlayerLoop loop(clock);
  loop.RunFrames(2);
  if (!Renderer::ReadPixels(frame.rgba, frame.w, frame.h)) return false;
  for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
  return true;
}

Frame Crop(const Frame& f, int w, int h) {
  Frame out;
  out.w = std::clamp(w, 1, f.w);
  out.h = std::clamp(h, 1, f.h);
  const int x0 = (f.w - out.w) / 2, y0 = (f.h - out.h) / 2;
  out.rgba.resize(static_cast<std::size_t>(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y)
    std::copy_n(f.rgba.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * f.w + x0) * 4, out.w * 4,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.w * 4);
  return out;
}

Frame Shrink(const Frame& f, int by) {
  Frame out;
  out.w = f.w / by;
  out.h = f.h / by;
  out.rgba.resize(static_cast<std::size_t>(out.w) * out.h * 4);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < by; ++dy)
          for (int dx = 0; dx < by; ++dx)
            sum += f.rgba[(static_cast<std::size_t>(y * by + dy) * f.w + (x * by + dx)) * 4 + c];
        out.rgba[(static_cast<std::size_t>(y) * out.w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (by * by));
      }
  return out;
}

void AddMarker(const char* name, PrimitiveType mesh, Vector3 center, Vector3 size, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(center);
  go->transform()->SetLocalScale(size);
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  renderer->material()->SetColor(color);
  renderer->material()->SetEmission(Color(color.r, color.g, color.b, 1) * 0.8f);
}

void AddMarkers(const WorldSurvey& s) {
  auto box = [](const WorldSurvey::Volume& v) { return v.extents * 2.0f; };
  for (const auto& v : s.checkpoints)
    AddMarker("Checkpoint Marker", PrimitiveType::Cube, v.center, Vector3::Max(box(v), {0.4f, 0.4f, 0.4f}),
              Color(1, 0.85f, 0.1f, 0.85f));
  for (const auto& v : s.finishLines)
    AddMarker("Finish Marker", PrimitiveType::Cube, v.center, Vector3::Max(box(v), {0.4f, 0.4f, 0.4f}),
              Color(1, 0.2f, 0.9f, 0.6f));
  // A kill volume's marker stands a little proud of it, so the volume's own surface cannot hide it.
  for (const auto& v : s.killVolumes)
    AddMarker("Kill Marker", PrimitiveType::Cube, v.center, box(v) + Vector3(0.1f, 0.1f, 0.1f),
              Color(1, 0.1f, 0.1f, 0.5f));
  for (const Vector3& p : s.spawnPoints)
    AddMarker("Spawn Marker", PrimitiveType::Sphere, p + Vector3(0, 0.7f, 0), {1.4f, 1.4f, 1.4f},
              Color(0.1f, 0.95f, 1, 1));
}

GameObject* AddCamera() {
  auto* go = GameObject::Create("Preview Camera");
  go->SetTag("MainCamera");
  go->AddComponent<Camera>();
  return go;
}

void AddSun(bool shadows) {
  auto* go = GameObject::Create("Sun");
  go->transform()->SetEulerAngles({50, -35, 0});
  auto* sun = go->AddComponent<Light>();
  sun->color = Color(1, 0.96f, 0.88f, 1);
  sun->intensity = 0.95f;
  sun->shadows = shadows ? LightShadows::Soft : LightShadows::None;
  sun->shadowStrength = 0.6f;
}

// Places the world in an empty scene; its sky colours the camera made before it.
GameObject* Place(ObjectTemplate& world, bool shadows) {
  World::Get().Reset();
  AddCamera();
  AddSun(shadows);
  return Instantiate(world);
}

// A parallel view of `b` seen along `forward` with `up` on screen up; the frame is cut to the
// box's shape. `across` and `upward` pick the box's extents along the screen's axes.
bool DrawPlan(const Bounds& b, Vector3 forward, Vector3 up, float across, float upward, int width, Frame& out) {
  Camera* camera = Camera::main();
  camera->orthographic = true;
  const float pixelsPerMetre = std::min(static_cast<float>(width) / (2 * across), kWindowHeight / (2 * upward));
  camera->orthographicSize = kWindowHeight / pixelsPerMetre / 2;
  const float depth = std::max({b.extents.x, b.extents.y, b.extents.z}) + 50;
  camera->nearClipPlane = 1;
  camera->farClipPlane = 2 * depth;
  camera->transform()->SetPosition(b.center - forward * depth);
  camera->transform()->SetRotation(Quaternion::LookRotation(forward, up));
  // A plan has no far away: fog would only grey it.
  RenderSettings::SetFog(false);
  Frame full;
  if (!Draw(full)) return false;
  out = Crop(full, static_cast<int>(std::ceil(2 * across * pixelsPerMetre)),
             static_cast<int>(std::ceil(2 * upward * pixelsPerMetre)));
  return true;
}

int WritePreviews(ObjectTemplate& world, const std::string& name, const fs::path& dir, int width) {
  GameObject* root = Place(world, false);
  const WorldSurvey survey = WorldSurvey::Of(*root, name);
  if (!survey.hasCourse) throw ContentError(name, "/object", "the world draws nothing: no course to preview");
  // The plans show the course alone: islands and clouds beside it would stand in front of it.
  for (int i = 0; i < root->transform()->childCount(); ++i)
    if (GameObject* child = root->transform()->GetChild(i)->gameObject(); child->name() == "Scenery")
      child->SetActive(false);
  AddMarkers(survey);
  Bounds top = survey.course;
  top.extents += Vector3(kMargin, 0, kMargin);
  Bounds side = survey.course;
  for (const auto& v : survey.killVolumes) side.Encapsulate({side.center.x, v.center.y - v.extents.y, side.center.z});
  side.extents += Vector3(0, kMargin, kMargin);

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    std::cerr << "rollrace-world-preview: --out " << dir.string() << ": cannot make the folder\n";
    return kExitOutput;
  }
  Frame frame;
  std::string error;
  // From above with the course's start on the left, its left side up.
  if (!DrawPlan(top, Vector3::down(), Vector3::left(), top.extents.z, top.extents.x, width, frame))
    return kExitCannotDraw;
  if (!WritePng(dir / "top.png", frame, error)) {
    std::cerr << "rollrace-world-preview: " << error << "\n";
    return kExitOutput;
  }
  // From the right of the course, the start on the left.
  if (!DrawPlan(side, Vector3::left(), Vector3::up(), side.extents.z, side.extents.y, width, frame))
    return kExitCannotDraw;
  if (!WritePng(dir / "side.png", frame, error)) {
    std::cerr << "rollrace-world-preview: " << error << "\n";
    return kExitOutput;
  }
  std::ofstream figures(dir / "figures.json");
  figures << survey.ToJson(name);
  if (!figures.flush()) {
    std::cerr << "rollrace-world-preview: cannot write " << (dir / "figures.json").string() << "\n";
    return kExitOutput;
  }
  std::cout << survey.ToJson(name);
  return 0;
}

int WritePicture(ObjectTemplate& world, const std::string& name, const fs::path& file) {
  GameObject* root = Place(world, true);
  const WorldSurvey survey = WorldSurvey::Of(*root, name);
  if (!survey.hasCourse) throw ContentError(name, "/object", "the world draws nothing: no course to picture");
  // Above the first stretch, behind and to the left of its obstacles, close enough that they
  // read on a small card: the camera looks at the course between its second and third
  // checkpoints.
  const auto& line = survey.racingLine;
  const Vector3 look =
      (line[std::min<std::size_t>(line.size() - 1, 2)] + line[std::min<std::size_t>(line.size() - 1, 3)]) * 0.5f;
  Camera* camera = Camera::main();
  // The window is taller than the part kept: its field of view reaches past the picture's.
  const float keptHalf = std::tan(kPictureFieldOfView * Mathf::Deg2Rad / 2);
  camera->fieldOfView = 2 * std::atan(keptHalf * kWindowHeight / (kPictureHeight * kPictureShrink)) * Mathf::Rad2Deg;
  camera->farClipPlane = 600;
  const Vector3 eye = look + Vector3(-12, 12, -26);
  camera->transform()->SetPosition(eye);
  camera->transform()->SetRotation(Quaternion::LookRotation(look - eye));
  Frame full;
  if (!Draw(full)) return kExitCannotDraw;
  std::string error;
  const Frame kept = Crop(full, kPictureWidth * kPictureShrink, kPictureHeight * kPictureShrink);
  if (!WritePng(file, Shrink(kept, kPictureShrink), error)) {
    std::cerr << "rollrace-world-preview: " << error << "\n";
    return kExitOutput;
  }
  std::cout << name << ": " << file.string() << "\n";
  return 0;
}

// The template of WORLD: a level number of the level list, or a template's content path.
ObjectTemplate& FindWorld(const std::string& world, std::string& name) {
  int level = 0;
  auto [end, ec] = std::from_chars(world.data(), world.data() + world.size(), level);
  if (ec == std::errc() && end == world.data() + world.size()) {
    auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
    const int count = static_cast<int>(levels->levels.size());
    if (level < 1 || level > count)
      throw std::invalid_argument("level " + world + ": assets/levels.json lists worlds 1 to " + std::to_string(count));
    ObjectTemplate* t = levels->levels[static_cast<std::size_t>(level - 1)].WorldTemplate();
    name = "world " + world;
    return *t;
  }
  fs::path file;
  std::string reason;
  if (!ContentLoader::Get().TryResolve(world, file, reason)) throw std::invalid_argument(world + ": " + reason);
  std::error_code fsError;
  if (!fs::is_regular_file(file, fsError)) throw std::invalid_argument(world + ": no such file in the content folder");
  name = world;
  return *ContentLoader::Get().LoadTemplate(world);
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = ROLL_SOURCE_CONTENT_DIR;
  std::string world;
  std::string out;
  std::string picture;
  int width = kWindowWidth;
  CLI::App app{"Draws a race world from above and from the side, with its figures, or its level picture.",
               "rollrace-world-preview"};
  app.add_option("WORLD", world, "A world template's content path, or a level number (1 = the first)")->required();
  app.add_option("--out", out, "Folder for top.png, side.png and figures.json");
  app.add_option("--picture", picture, "Write the world's level picture to FILE (PNG)");
  app.add_option("--width", width, "Width of the plans at most, pixels (the course's shape sets the height)")
      ->check(CLI::Range(200, kWindowWidth));
  app.add_option("--content", content, "The content folder");
  try {
    app.parse(argc, argv);
    if (out.empty() && picture.empty()) throw CLI::ValidationError("give --out DIR, --picture FILE or both");
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "rollrace-world-preview: " << e.what()
              << "\nRun 'rollrace-world-preview --help' to see the options.\n";
    return kExitUsage;
  }
  if (std::error_code ec; !fs::is_directory(content, ec)) {
    std::cerr << "rollrace-world-preview: the content folder " << content << " does not exist\n";
    return kExitUsage;
  }

  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int code = 0;
  std::unique_ptr<Window> window;
  try {
    ContentLoader::Init(content);
    Physics::LoadCollisionMatrix();
    std::string name;
    ObjectTemplate& worldTemplate = FindWorld(world, name);
    WindowSettings settings;
    settings.title = "world preview";
    settings.width = kWindowWidth;
    settings.height = kWindowHeight;
    std::string error;
    window = Window::Open(settings, &error);
    // Previews are looked at closely and pictures are shipped: full quality on any renderer.
    Renderer::SetQuality(RenderQuality::High);
    if (!window || !Renderer::Init(*window, &error)) {
      std::cerr << "rollrace-world-preview: cannot draw: " << error << "\n";
      return kExitCannotDraw;
    }
    if (!out.empty()) code = WritePreviews(worldTemplate, name, out, width);
    if (code == 0 && !picture.empty()) code = WritePicture(worldTemplate, name, picture);
    if (code == kExitCannotDraw) std::cerr << "rollrace-world-preview: the renderer gave no frame\n";
  } catch (const ContentError& e) {
    std::cerr << "rollrace-world-preview: content error: " << e.what() << "\n";
    code = kExitContent;
  } catch (const std::invalid_argument& e) {
    std::cerr << "rollrace-world-preview: " << e.what() << "\n";
    code = kExitUsage;
  }
  World::Get().Reset();
  if (Renderer::isActive()) Renderer::Shutdown();
  return code;
}
