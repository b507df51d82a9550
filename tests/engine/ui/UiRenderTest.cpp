#include "UiFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace roll;

namespace {

struct Pixel {
  int r, g, b;
};

/// Draws into a real GL context (Xvfb, a desktop, or SDL's offscreen driver), at 320 × 480
/// with a canvas of the same reference size.
class UiRender : public UiTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.title = "ui render test";
    settings.width = 320;
    settings.height = 480;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa's software driver keeps blocks only its generated code refers to
#endif
    std::string error;
    window_ = Window::Open(settings, &error);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << error;
    ASSERT_TRUE(Renderer::Init(*window_, &error)) << error;
    dir_ = std::filesystem::path(::testing::TempDir()) / ("ui_render_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "settings");
    std::ofstream(dir_ / "settings/layers.json") << R"({"layers": {"0": "Default"}})";
    ContentLoader::Init(dir_);
  }
  void TearDown() override {
    ContentLoader::Shutdown();
    Renderer::Shutdown();
    window_.reset();
    std::filesystem::remove_all(dir_);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  Pixel At(int x, int yFromBottom) {
    if (rgba_.empty()) Renderer::ReadPixels(rgba_, w_, h_);
    const int row = h_ - 1 - yFromBottom;
    const unsigned char* p = rgba_.data() + (static_cast<std::size_t>(row) * w_ + x) * 4;
    return {p[0], p[1], p[2]};
  }
  void Frame() {
    rgba_.clear();
    loop.RunFrame();
  }

  std::unique_ptr<Window> window_;
  std::filesystem::path dir_;
  std::vector<std::uint8_t> rgba_;
  int w_ = 0, h_ = 0;
};

}  // namespace

TEST_F(UiRender, CanvasDrawsOverTheFrameWithSlicedSpritesTextAndAFewDrawCalls) {
  ASSERT_EQ(window_->drawableWidth(), 320);
  // A 16 × 16 sprite: a 4-pixel red frame round a white middle, sliced at 4.
  {
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
        unsigned char* p = &px[static_cast<std::size_t>((y * 16 + x) * 4)];
        p[0] = 255;
        p[1] = p[2] = frame ? 0 : 255;
        p[3] = 255;
      }
    std::filesystem::create_directories(dir_ / "ui");
    ASSERT_TRUE(stbi_write_png((dir_ / "ui/frame.png").string().c_str(), 16, 16, 4, px.data(), 16 * 4));
    std::ofstream(dir_ / "ui/frame.json")
        << R"({"type": "Sprite", "texture": "ui/frame.png", "border": {"left": 4, "right": 4, "top": 4, "bottom": 4}})";
  }
  auto* sprite = ContentLoader::Get().LoadAsset<Sprite>("ui/frame.json");

  Canvas* canvas = MakeCanvas(0, {320, 480});
  Node(canvas->gameObject(), "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
      ->gameObject()
      ->AddComponent<Image>()
      ->SetColor({0, 0, 1, 1});
  auto* panel = Box(canvas->gameObject(), "Panel", {0, 100}, {200, 100})->gameObject()->AddComponent<Image>();
  panel->SetSprite(sprite);
  panel->type = ImageType::Sliced;
  auto* label = Box(canvas->gameObject(), "Label", {0, -100}, {300, 80})->gameObject()->AddComponent<Text>();
  label->SetText("HH HH");
  label->fontSize = 60;
  label->alignment = TextAnchor::MiddleCenter;
  label->SetColor(Color::white());

  Frame();
  // Blue where nothing else is; the panel's border stays 4 pixels wide at 200 × 100, its
  // middle is white; the label draws white glyphs.
  const Pixel bg = At(10, 10);
  EXPECT_LT(bg.r, 10);
  EXPECT_GT(bg.b, 245);
  const Pixel border = At(160 - 98, 240 + 100);
  EXPECT_GT(border.r, 245);
  EXPECT_LT(border.g, 10);
  const Pixel middle = At(160, 240 + 100);
  EXPECT_GT(middle.g, 245);
  EXPECT_GT(middle.b, 245);
  int white = 0;
  for (int x = 10; x < 310; ++x)
    if (const Pixel p = At(x, 240 - 100); p.r > 200 && p.g > 200) ++white;
  EXPECT_GT(white, 20);
  // One call each: the plain background, the sprite, the glyphs.
  EXPECT_EQ(Renderer::stats().uiDrawCalls, 3);
  EXPECT_EQ(Renderer::stats().uiQuads, 1 + 9 + 4);

  // A canvas group fades the panel out; the background shows through.
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
  Frame();
  EXPECT_GT(At(160 - 98, 240 + 100).b, 245);
  EXPECT_EQ(Renderer::stats().uiDrawCalls, 2);
}
