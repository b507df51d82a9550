// The UI pass of a menu-like canvas at 1280 × 720 (the portrait layout in a landscape window):
// a background, a top bar with coin and gem counters, a title, three buttons, a shop panel with
// a scrolling grid of eight skin cards, and a name popup; about 60 graphics and 400 glyphs from
// two fonts, eight sprite textures. Each iteration draws one frame and waits for the GPU
// (glFinish), so under Mesa llvmpipe the rasterising is timed too. The baseline is the same
// frame with the canvas switched off (the 3D pass alone: a clear). The menu is timed as the
// game shows it, over its 3D backdrop, and under two extra full-screen layers (a background
// picture and the dimmed name popup), which a software rasteriser pays for in fill rate.
// LP_NUM_THREADS defaults to 2 here, for the two-core figure.
#include "bench/MedianReporter.h"
#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

using namespace roll;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRepetitions = 5;

// What has to outlive the scene: the images and labels are given raw pointers to the sprites and
// fonts kept here. The single instance is a local of main.
struct Bench {
  std::unique_ptr<Window> window;
  GameObject* canvas = nullptr;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  Font display, text;
  std::filesystem::path dir;
};
// Set in main before BuildMenu and the benchmarks, which dereference it without a check.
Bench* gBench = nullptr;

/// A PNG of `size` pixels: a rounded-looking panel (lighter middle, darker rim) of a colour.
std::string WritePng(const std::filesystem::path& dir, const std::string& name, int size, unsigned char r,
                     unsigned char g, unsigned char b) {
  // Four bytes per pixel, RGBA, rows packed without padding; the stride passed to stbi_write_png
  // relies on this.
  std::vector<unsigned char> px(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance in pixels to the nearest side, 0 on the outermost ring. At size 96 the rim is the
      // 12 pixels with edge below 96 / 8, where a channel of 255 becomes 204.
      const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
      unsigned char* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
      const float k = edge < size / 8 ? 0.8f : 1.0f;
      p[0] = static_cast<unsigned char>(r * k);
      p[1] = static_cast<unsigned char>(g * k);
      p[2] = static_cast<unsigned char>(b * k);
      // Half-transparent on the outermost ring, so the sprites need blending at their edges.
      p[3] = edge == 0 ? 128 : 255;
    }
  const std::string file = (dir / (name + ".png")).string();
  stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4);
  return file;
}

// The returned pointer is owned by `gBench->sprites`. Names must be unique: a second sprite under
// the same name would replace the first and destroy it while images still point to it. `border` is
// applied to all four sides and is needed for the images drawn sliced.
Sprite* MakeSprite(const std::string& name, int size, unsigned char r, unsigned char g, unsigned char b,
                   float border = 0) {
  auto s = std::make_unique<Sprite>();
  s->SetForTest(WritePng(gBench->dir, name, size, r, g, b), {static_cast<float>(size), static_cast<float>(size)},
                {border, border, border, border});
  Sprite* raw = s.get();
  gBench->sprites[name] = std::move(s);
  return raw;
}

RectTransform* Rect(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                    Vector2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(aMin);
  rt->SetAnchorMax(aMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}
RectTransform* Fill(GameObject* parent, const char* name) {
  return Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
}

// `sprite` may be null for a plain coloured rectangle, as the popup's dimmer and its text field
// use it. Pass `sliced` with a sprite that was made with a border.
Image* AddImage(RectTransform* rt, Sprite* sprite, Color color = Color::white(), bool sliced = false) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  image->type = sliced ? ImageType::Sliced : ImageType::Simple;
  return image;
}
// The text goes on a new child that fills `rt`, so the same rectangle can carry an image or button
// as well. The font's address is handed on, so pass one that lives as long as the scene, not a
// temporary.
Text* AddLabel(RectTransform* rt, const std::string& s, const Font& font, int size, TextAnchor align,
               Color color = Color::white()) {
  auto* t = Fill(rt->gameObject(), "Label")->gameObject()->AddComponent<Text>();
  t->SetText(s);
  t->SetFont(&font);
  t->fontSize = size;
  t->alignment = align;
  t->SetColor(color);
  // Keeps the label from taking pointer hits meant for the button it lies on.
  t->raycastTarget = false;
  return t;
}

void BuildMenu() {
  Bench& b = *gBench;
  Sprite* bg = MakeSprite("background", 256, 90, 170, 240);
  Sprite* panel = MakeSprite("panel", 96, 255, 255, 255, 32);
  Sprite* button = MakeSprite("button", 96, 255, 200, 60, 32);
  Sprite* card = MakeSprite("card", 64, 230, 240, 255, 20);
  Sprite* coin = MakeSprite("coin", 64, 255, 210, 0);
  Sprite* gem = MakeSprite("gem", 64, 120, 220, 255);
  Sprite* gear = MakeSprite("gear", 64, 200, 200, 200);
  Sprite* skin = MakeSprite("skin", 128, 255, 120, 160);

  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.3f, 0.4f);

  GameObject* c = GameObject::Create("Canvas");
  c->AddComponent<RectTransform>();
  auto* scaler = c->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->screenMatchMode = ScreenMatchMode::Expand;
  c->AddComponent<Canvas>();
  b.canvas = c;

  AddImage(Fill(c, "Background"), bg);
  // Top bar: coins, gems, level and name.
  RectTransform* bar = Rect(c, "Top Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 140});
  AddImage(bar, panel, {1, 1, 1, 0.85f}, true);
  const char* counters[][2] = {{"1250", "coin"}, {"37", "gem"}};
  for (int i = 0; i < 2; ++i) {
    RectTransform* slot =
        Rect(bar->gameObject(), "Counter", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40.0f + 330 * i, 0}, {300, 100});
    AddImage(Rect(slot->gameObject(), "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {90, 90}), i == 0 ? coin : gem);
    AddLabel(Rect(slot->gameObject(), "Amount", {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-100, 0}), counters[i][0],
             b.display, 64, TextAnchor::MiddleLeft, {0.2f, 0.2f, 0.3f, 1});
  }
  AddLabel(Rect(bar->gameObject(), "Level", {1, 0}, {1, 1}, {1, 0.5f}, {-40, 0}, {360, 0}), "Level: 5", b.display, 60,
           TextAnchor::MiddleRight, {0.2f, 0.2f, 0.3f, 1});
  AddLabel(Rect(c, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -200}, {1000, 220}), "Rollrace", b.display, 180,
           TextAnchor::MiddleCenter);
  AddLabel(Rect(c, "Name", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -420}, {900, 90}), "Zoë Ünïcode-Racer", b.text, 64,
           TextAnchor::MiddleCenter);

  // Shop panel with a scrolling grid of eight cards.
  RectTransform* shop = Rect(c, "Shop", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {960, 760});
  AddImage(shop, panel, Color::white(), true);
  AddLabel(Rect(shop->gameObject(), "Heading", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 90}), "Shop", b.display, 72,
           TextAnchor::MiddleCenter, {0.3f, 0.3f, 0.4f, 1});
  RectTransform* view = Rect(shop->gameObject(), "Viewport", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -50}, {-60, -160});
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Rect(view->gameObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 900});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 260};
  grid->spacing = {20, 20};
  grid->childAlignment = TextAnchor::UpperCenter;
  auto* scroll = shop->gameObject()->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetViewport(view);
  scroll->horizontal = false;
  for (int i = 0; i < 8; ++i) {
    RectTransform* cardRt = Rect(content->gameObject(), "Card", {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {200, 260});
    AddImage(cardRt, card, Color::white(), true);
    cardRt->gameObject()->AddComponent<Button>();
    AddImage(Rect(cardRt->gameObject(), "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {150, 150}), skin,
             Color(1.0f - 0.1f * static_cast<float>(i), 0.5f + 0.06f * static_cast<float>(i), 0.8f, 1));
    RectTransform* price = Rect(cardRt->gameObject(), "Price", {0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-20, 70});
    AddImage(Rect(price->gameObject(), "Coin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {50, 50}), coin);
    AddLabel(Rect(price->gameObject(), "Cost", {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-60, 0}),
             std::to_string(100 * (i + 1)), b.display, 48, TextAnchor::MiddleCenter, {0.2f, 0.2f, 0.3f, 1});
  }

  // Buttons along the bottom.
  const char* labels[] = {"Settings", "RACE", "Shop"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* btn = Rect(c, "Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {(i - 1) * 360.0f, 60}, {320, 150});
    AddImage(btn, button, Color::white(), true);
    btn->gameObject()->AddComponent<Button>();
    AddLabel(btn, labels[i], b.display, i == 1 ? 80 : 56, TextAnchor::MiddleCenter);
    if (i == 0) AddImage(Rect(btn->gameObject(), "Gear", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {70, 70}), gear);
  }

  // The name popup over it all, half faded in.
  RectTransform* popup = Fill(c, "Popup");
  popup->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
  AddImage(popup, nullptr, {0, 0, 0, 0.5f});
  RectTransform* box = Rect(popup->gameObject(), "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 420});
  AddImage(box, panel, Color::white(), true);
  AddLabel(Rect(box->gameObject(), "Ask", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, 140}),
           "What is your name? Как тебя зовут? מה שמך?", b.text, 44, TextAnchor::UpperCenter, {0.2f, 0.2f, 0.3f, 1});
  RectTransform* field = Rect(box->gameObject(), "Field", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {640, 110});
  AddImage(field, nullptr, {0.93f, 0.95f, 1, 1});
  AddLabel(field, "Zoë", b.text, 56, TextAnchor::MiddleCenter, {0.2f, 0.2f, 0.3f, 1});
}

void Frame() {
  Renderer::Render();
  glFinish();
}

// One frame is drawn untimed after switching the canvas off, so the change itself is not measured.
// The canvas is switched on again because the benchmarks that follow need it.
void EmptyFrame(benchmark::State& state) {
  gBench->canvas->SetActive(false);
  Frame();
  for (auto _ : state) Frame();
  gBench->canvas->SetActive(true);
}

/// The full-screen layers: a background picture and the dimmed name popup.
void SetOverlays(bool on) {
  // The names must match those given in BuildMenu. Both layers start out active, so the benchmarks
  // that depend on them set the state themselves.
  for (const char* name : {"Background", "Popup"}) gBench->canvas->transform()->Find(name)->gameObject()->SetActive(on);
}

// Shared by the two menu benchmarks. The overlays are set before the untimed first frame, so that
// frame also warms up what they need, and they are left off at the end.
void Menu(benchmark::State& state, bool overlays) {
  SetOverlays(overlays);
  Frame();  // glyphs rasterised and sprites uploaded once
  for (auto _ : state) Frame();
  // Read after the loop, from the renderer's statistics; the scene does not change between
  // iterations, so one reading stands for the run.
  state.counters["ui_draw_calls"] = Renderer::stats().uiDrawCalls;
  state.counters["ui_quads"] = Renderer::stats().uiQuads;
  SetOverlays(false);
}

/// The main menu over its 3D backdrop: top bar, title, name, buttons, the open shop.
void MenuFrame(benchmark::State& state) { Menu(state, false); }
/// The same under a full-screen background picture and the dimmed name popup.
void MenuWithOverlaysFrame(benchmark::State& state) { Menu(state, true); }

// Times building the draw list alone, with no rendering and no wait for the GPU. The overlays are
// on so that the whole canvas is covered.
void MenuDrawListOnly(benchmark::State& state) {
  SetOverlays(true);
  UiDrawList list;
  for (auto _ : state) {
    UiSystem::BuildDrawList(kWidth, kHeight, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["ui_draw_calls"] = static_cast<double>(list.commands.size());
  SetOverlays(false);
}

void Register() {
  for (auto [name, fn] :
       {std::pair{"EmptyFrame", &EmptyFrame}, std::pair{"MenuFrame", &MenuFrame},
        std::pair{"MenuWithOverlaysFrame", &MenuWithOverlaysFrame}, std::pair{"MenuDrawListOnly", &MenuDrawListOnly}})
    MedianReporter::WithSpread(benchmark::RegisterBenchmark(name, fn))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Bench bench;
  gBench = &bench;
  bench.dir = std::filesystem::temp_directory_path() / ("roll_ui_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(bench.dir);
  std::string error;
  WindowSettings settings;
  settings.title = "ui bench";
  settings.width = kWidth;
  settings.height = kHeight;
  bench.window = Window::Open(settings, &error);
  if (!bench.window || !Renderer::Init(*bench.window, &error)) {
    std::fprintf(stderr, "ui_bench: no GL context: %s\n", error.c_str());
    return 1;
  }
  if (!bench.display.SetFaces({"truetype/comfortaa/Comfortaa-Bold.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"},
                              error) ||
      !bench.text.SetFaces({"truetype/dejavu/DejaVuSans.ttf"}, error)) {
    std::fprintf(stderr, "ui_bench: fonts missing (scripts/bootstrap installs them): %s\n", error.c_str());
    return 1;
  }
  BuildMenu();

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double empty = reporter.Median("EmptyFrame");
  if (empty > 0) {
    std::printf(
        "\nUI pass at %dx%d, LP_NUM_THREADS=%s: frame time minus the same frame without the canvas "
        "(%.2f ms), medians (fastest repetition)\n",
        kWidth, kHeight, std::getenv("LP_NUM_THREADS"), empty);
    for (const char* name : {"MenuFrame", "MenuWithOverlaysFrame"}) {
      const double frame = reporter.Median(name);
      if (frame <= 0) continue;
      const double pass = frame - empty, best = reporter.Time(name, "min") - reporter.Time("EmptyFrame", "min");
      std::printf(
          "%-22s %.2f ms (%.2f ms), target 4 ms: %s; ratio to the empty frame %.1fx; %.0f draw calls, %.0f quads\n",
          name, pass, best, pass <= 4.0 ? "met" : "MISSED", frame / empty,
          reporter.Counter(name, "median", "ui_draw_calls"), reporter.Counter(name, "median", "ui_quads"));
    }
    std::printf("layout, text and batching of the whole canvas on the CPU: %.3f ms\n",
                reporter.Median("MenuDrawListOnly"));
  }
  ResetEngineState();
  Renderer::Shutdown();
  bench.window.reset();
  std::filesystem::remove_all(bench.dir);
  return 0;
}
