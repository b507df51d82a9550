#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace roll;

namespace {

struct Pixel {
  int r, g, b;
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

// A frame read back from the window.
struct Frame {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;

  bool Read() { return Renderer::ReadPixels(rgba, w, h); }

  // What `camera` shows at a point of the world (screen rows count from the bottom).
  Pixel At(const Camera& camera, Vector3 world) const {
    const Vector3 s = camera.WorldToScreenPoint(world);
    const std::size_t i = (static_cast<std::size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<int>(s.x)) * 4;
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// Draws into a real GL context: under Xvfb or a desktop when DISPLAY is set, otherwise through
// SDL's offscreen driver (Mesa's EGL path).
class OffscreenRender : public RenderTest {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.title = "render test";
    settings.width = 160;
    settings.height = 120;
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software driver keeps small blocks from context creation and from the code it
    // compiles for the first draw, referred to only by that generated code, where no
    // suppression can name them. Leak checking is off while a context lives; the engine code
    // these tests run outside GL is leak-checked by the other render tests.
    __lsan_disable();
#endif
    std::string error;
    window_ = Window::Open(settings, &error);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << error;
    ASSERT_TRUE(Renderer::Init(*window_, &error)) << error;
  }
  void TearDown() override {
    Renderer::Shutdown();
    window_.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  // The scene's main camera at `position`, clearing to `background` (else to its default).
  static Camera* MainCamera(Vector3 position, std::optional<Color> background = std::nullopt) {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    if (background) camera->backgroundColor = *background;
    go->transform()->SetPosition(position);
    return camera;
  }

  // Starts the renderer again in `quality`, as a game started with that setting does.
  void RestartIn(RenderQuality quality) {
    Renderer::Shutdown();
    Renderer::SetQuality(quality);
    std::string error;
    ASSERT_TRUE(Renderer::Init(*window_, &error)) << error;
  }

  static MeshRenderer* Shape(PrimitiveType type, Vector3 position, Color color) {
    GameObject* go = GameObject::Create(std::string(PrimitiveMesh::Name(type)));
    go->AddComponent<MeshFilter>()->mesh = type;
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->material()->SetColor(color);
    r->material()->SetSmoothness(0);
    return r;
  }

  std::unique_ptr<Window> window_;
};

}  // namespace

TEST_F(RenderTest, Renderer_WithoutAWindowDrawsNothingAndSavesNothing) {
  GameObject::Create("Camera")->AddComponent<Camera>()->gameObject()->SetTag("MainCamera");
  loop.RunFrames(2);
  EXPECT_FALSE(Renderer::isActive());
  EXPECT_EQ(Renderer::stats().drawCalls, 0);
  roll::log::Capture capture;
  const auto path = std::filesystem::path(::testing::TempDir()) / ("headless_" + std::to_string(getpid()) + ".png");
  EXPECT_FALSE(Renderer::Screenshot(path.string()));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(capture.Contains(roll::log::Level::Error, "render", "no frame"));
}

TEST_F(OffscreenRender, RedCubeOnGreyShowsWhereTheCameraSaysWithItsShadow) {
  Camera* camera = MainCamera({0, 3, -6}, Color(0.5f, 0.5f, 0.5f));
  camera->transform()->LookAt({0, 0, 0});

  GameObject* sunGo = GameObject::Create("Sun");
  sunGo->transform()->SetEulerAngles({50, -60, 0});  // down, toward −x: shadows fall to the left
  auto* sun = sunGo->AddComponent<Light>();
  sun->intensity = 0.6f;
  sun->shadowStrength = 1;
  RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f});

  Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  // Mirrored by its scale: the renderer must still draw its outside faces. It floats 1.2 above
  // the ground, so its blob shadow (low quality) is a faded one.
  MeshRenderer* ball = Shape(PrimitiveType::Sphere, {1.8f, 1.2f, 0}, Color::green());
  ball->transform()->SetLocalScale({-1, 1, 1});
  ball->gameObject()->AddComponent<BlobShadow>()->radius = 0.6f;
  Shape(PrimitiveType::Plane, {0, -0.5f, 0}, Color(0.9f, 0.9f, 0.9f));
  Shape(PrimitiveType::Cube, {0, 0, -20}, Color::blue());  // behind the camera

  // Both qualities draw the same picture in the terms checked here, but for the shadows: the
  // low one lights per vertex and draws only blob shadows, the high one a shadow map.
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    ASSERT_NO_FATAL_FAILURE(RestartIn(quality));
    EXPECT_EQ(Renderer::quality(), quality);
    loop.RunFrame();
    const RenderStats& stats = Renderer::stats();
    EXPECT_EQ(stats.drawCalls - stats.blobPatches, 3);
    EXPECT_EQ(stats.culled, 1);
    if (quality == RenderQuality::High) {
      EXPECT_GE(stats.shadowCasters, 2);
      EXPECT_EQ(stats.blobShadows, 0);
      EXPECT_EQ(stats.blobPatches, 0);
    } else {
      EXPECT_EQ(stats.shadowCasters, 0);
      EXPECT_EQ(stats.blobShadows, 1);
      EXPECT_EQ(stats.blobPatches, 1) << "the ground under the ball";
    }

    const std::string path =
        (std::filesystem::path(::testing::TempDir()) /
         ("render_red_cube_" + std::to_string(getpid()) + (quality == RenderQuality::Low ? "_low" : "_high") + ".png"))
            .string();
    ASSERT_TRUE(Renderer::Screenshot(path));
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    std::unique_ptr<unsigned char, void (*)(void*)> png(stbi_load(path.c_str(), &w, &h, &n, 3), stbi_image_free);
    ASSERT_TRUE(png) << "the screenshot is a readable PNG: " << path;
    ASSERT_EQ(w, window_->drawableWidth());
    ASSERT_EQ(h, window_->drawableHeight());
    // Screen points count from the bottom row; the PNG's first row is the top one.
    auto at = [&](int x, int yFromTop) {
      const unsigned char* p = png.get() + (static_cast<std::size_t>(yFromTop) * w + x) * 3;
      return Pixel{p[0], p[1], p[2]};
    };
    auto atWorld = [&](Vector3 world) {
      const Vector3 s = camera->WorldToScreenPoint(world);
      return at(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    };

    const Pixel corner = at(0, 0);
    EXPECT_NEAR(corner.r, 128, 1);
    EXPECT_NEAR(corner.g, 128, 1);
    EXPECT_NEAR(corner.b, 128, 1);

    // The cube's faces toward the camera are lit by the sun as well as the ambient light; seen
    // from inside (wrong culling) they would get only the ambient 77.
    const Pixel cube = atWorld({0, 0, 0});
    EXPECT_GT(cube.r, 110) << "centre pixel " << cube.r << "," << cube.g << "," << cube.b;
    EXPECT_LT(cube.g, 10);
    EXPECT_LT(cube.b, 10);
    EXPECT_EQ(at(w / 2, h / 2).g, 0) << "the cube is in the middle of the picture";

    // Right and up in the world are right and up in the picture; the sphere's sunny outside
    // shows (about 137), not its inside (ambient and rim light only, about 92).
    const Pixel sphere = atWorld({1.8f, 1.2f, 0});
    EXPECT_GT(sphere.g, 115) << "sphere pixel " << sphere.r << "," << sphere.g << "," << sphere.b;
    EXPECT_LT(sphere.r, 10);

    // Ground in the cube's shadow (beyond its left side), or right under the floating ball in
    // the low quality, against ground in the sun.
    const Pixel lit = atWorld({1.5f, -0.5f, -1.0f});
    const Pixel beside = atWorld({-0.75f, -0.5f, 0.4f});
    const Pixel under = atWorld({1.8f, -0.5f, 0});
    if (quality == RenderQuality::High) {
      EXPECT_LT(beside.luminance(), lit.luminance() * 3 / 4)
          << "shadow " << beside.luminance() << " vs sun " << lit.luminance();
    } else {
      EXPECT_LT(under.luminance(), lit.luminance() * 9 / 10)
          << "blob " << under.luminance() << " vs sun " << lit.luminance();
      EXPECT_GT(beside.luminance(), lit.luminance() * 9 / 10) << "no shadow map, so no shadow beside the cube";
    }
  }
  Renderer::SetQuality(std::nullopt);
}

TEST_F(OffscreenRender, EveryBlobShadowOnOneSurfaceShowsAndOnlyUnderItsBall) {
  Camera* camera = MainCamera({0, 3, -6});
  camera->transform()->LookAt({0, 0, 0.75f});
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -60, 0});
  // Ten floating balls over one plane, two rows of five: more discs than one draw takes.
  std::vector<Vector3> balls;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i) {
      balls.push_back({(i - 2) * 1.5f, 1.2f, row * 1.5f});
      Shape(PrimitiveType::Sphere, balls.back(), Color::green())->gameObject()->AddComponent<BlobShadow>()->radius =
          0.6f;
    }
  Shape(PrimitiveType::Plane, {0, -0.5f, 0}, Color(0.9f, 0.9f, 0.9f));
  ASSERT_NO_FATAL_FAILURE(RestartIn(RenderQuality::Low));
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().blobShadows, 10);
  EXPECT_EQ(Renderer::stats().blobPatches, 10) << "the disc maths only round each ball's disc";
  Frame frame;
  ASSERT_TRUE(frame.Read());
  auto at = [&](Vector3 world) { return frame.At(*camera, world); };
  const int lit = at({0.75f, -0.5f, 0.75f}).luminance();
  for (const Vector3& ball : balls) {
    const int under = at({ball.x, -0.5f, ball.z}).luminance();
    EXPECT_LT(under, lit * 9 / 10) << "under the ball at " << ball.x << "," << ball.z << ": " << under << " vs " << lit;
    EXPECT_NEAR(at({ball.x + 0.75f, -0.5f, ball.z - 0.5f}).luminance(), lit, 2) << "beside the ball at " << ball.x;
  }
  Renderer::SetQuality(std::nullopt);
}

TEST_F(OffscreenRender, ShadersCompileAsGlslEs300Too) {
  std::string error;
  EXPECT_TRUE(Renderer::CompileShaders(ShaderLanguage::Glsl330, &error)) << error;
  if (!Renderer::Supports(ShaderLanguage::GlslEs300))
    GTEST_SKIP() << "this GL context takes no GLSL ES 3.00 (no ARB_ES3_compatibility)";
  EXPECT_TRUE(Renderer::CompileShaders(ShaderLanguage::GlslEs300, &error)) << error;
}

TEST_F(OffscreenRender, NoMainCameraClearsToBlack) {
  Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  loop.RunFrame();
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(Renderer::ReadPixels(rgba, w, h));
  EXPECT_EQ(Renderer::stats().drawCalls, 0);
  EXPECT_EQ(rgba[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4], 0);
}

TEST_F(OffscreenRender, AScreenFadeTintsTheFrameAsBlendingItOverTheFrameWould) {
  MainCamera({0, 0, -5}, Color(0.5f, 0.5f, 0.5f));
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({30, 20, 0});
  Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  // A black screen fade one unit in front of the camera, half faded.
  MeshRenderer* fade = Shape(PrimitiveType::Quad, {0, 0, -4}, Color(0, 0, 0, 0.5f));
  fade->transform()->SetLocalScale({4, 4, 1});
  fade->material()->SetEmission(Color(0.2f, 0, 0));

  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    ASSERT_NO_FATAL_FAILURE(RestartIn(quality));
    auto frame = [&](int tints, int drawCalls) {
      loop.RunFrame();
      EXPECT_EQ(Renderer::stats().tints, tints);
      EXPECT_EQ(Renderer::stats().drawCalls, drawCalls);
      std::vector<std::uint8_t> rgba;
      int w = 0, h = 0;
      EXPECT_TRUE(Renderer::ReadPixels(rgba, w, h));
      return [rgba, w, h](float x, float y) {
        const std::size_t i = (static_cast<std::size_t>(static_cast<float>(h) * (1 - y)) * w +
                               static_cast<std::size_t>(static_cast<float>(w) * x)) *
                              4;
        return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
      };
    };
    fade->transform()->SetPosition({0, 0, -4});
    fade->material()->SetColor(Color(0, 0, 0, 0.5f));
    const auto tinted = frame(1, 1);
    // Moved right, it leaves the left of the view uncovered and is blended over the frame.
    fade->transform()->SetPosition({2, 0, -4});
    const auto blended = frame(0, 2);
    for (auto [x, y] : {std::pair{0.53f, 0.5f}, std::pair{0.8f, 0.2f}}) {
      const Pixel a = tinted(x, y), b = blended(x, y);
      EXPECT_NEAR(a.r, b.r, 2) << x << "," << y;
      EXPECT_NEAR(a.g, b.g, 2) << x << "," << y;
      EXPECT_NEAR(a.b, b.b, 2) << x << "," << y;
    }
    EXPECT_GT(tinted(0.53f, 0.5f).r, 70) << "the cube shows through";
    EXPECT_NEAR(tinted(0.1f, 0.2f).r, (128 + 51) / 2, 2) << "the background is tinted with the fade's emission";
    EXPECT_NEAR(blended(0.1f, 0.2f).r, 128, 1) << "beside the moved fade";

    // A fade that is lit (not black) is blended; one wholly faded out costs nothing.
    fade->transform()->SetPosition({0, 0, -4});
    fade->material()->SetColor(Color(1, 1, 1, 0.5f));
    frame(0, 2);
    fade->material()->SetColor(Color(0, 0, 0, 0));
    const auto gone = frame(0, 1);
    EXPECT_NEAR(gone(0.1f, 0.2f).r, 128, 1);
  }
  Renderer::SetQuality(std::nullopt);
}

TEST_F(OffscreenRender, AnOpaqueQuadFillingTheViewHidesWhatIsBehindIt) {
  MainCamera({0, 0, -5});
  Shape(PrimitiveType::Cube, {0, 0, 0}, Color::red());
  Shape(PrimitiveType::Sphere, {0, 0, 3}, Color::green());
  MeshRenderer* curtain = Shape(PrimitiveType::Quad, {0, 0, -3}, Color::blue());
  curtain->transform()->SetLocalScale({8, 8, 1});
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().drawCalls, 1);
  EXPECT_EQ(Renderer::stats().covered, 2);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(Renderer::ReadPixels(rgba, w, h));
  const std::size_t centre = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_LT(rgba[centre], 20);
  EXPECT_GT(rgba[centre + 2], 60);

  // Something between the camera and the curtain: everything is drawn.
  Shape(PrimitiveType::Cube, {0.5f, 0, -3.8f}, Color::white())->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().covered, 0);
  EXPECT_EQ(Renderer::stats().drawCalls, 4);
}

TEST_F(OffscreenRender, NeighbouringSurfacesOfOneMeshShareADrawAndKeepTheirOwnLooks) {
  Camera* camera = MainCamera({0, 0, -6}, Color::black());
  RenderSettings::SetAmbientLight(Color::white());
  // Three cubes side by side, each its own colour and size; then a sphere behind them.
  const Color colors[] = {Color::red(), Color::green(), Color::blue()};
  for (int i = 0; i < 3; ++i)
    Shape(PrimitiveType::Cube, {(i - 1) * 1.5f, 0, 0}, colors[i])
        ->transform()
        ->SetLocalScale({1, 0.5f + 0.5f * static_cast<float>(i), 1});
  Shape(PrimitiveType::Sphere, {0, 0, 8}, Color::white());
  // A textured cube above them: black on its left half, white on its right.
  const auto texture = std::filesystem::path(::testing::TempDir()) / ("halves_" + std::to_string(getpid()) + ".png");
  const unsigned char halves[] = {0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_TRUE(stbi_write_png(texture.string().c_str(), 2, 1, 4, halves, 8));
  MeshRenderer* textured = Shape(PrimitiveType::Cube, {0, 1.6f, 0}, Color::white());
  textured->material()->SetMainTexture(texture.string());
  textured->transform()->SetLocalScale({2, 1, 1});
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    ASSERT_NO_FATAL_FAILURE(RestartIn(quality));
    loop.RunFrame();
    EXPECT_EQ(Renderer::stats().drawCalls, 3) << "the plain cubes in one draw, the textured one and the sphere alone";
    Frame frame;
    ASSERT_TRUE(frame.Read());
    auto at = [&](Vector3 world) { return frame.At(*camera, world); };
    for (int i = 0; i < 3; ++i) {
      const Pixel p = at({(i - 1) * 1.5f, 0, -0.5f});
      const int channel[3] = {p.r, p.g, p.b};
      EXPECT_GT(channel[i], 150) << "cube " << i << ": " << p.r << "," << p.g << "," << p.b;
      EXPECT_LT(channel[(i + 1) % 3], 60) << "cube " << i;
    }
    // Each cube has its own height: the short red one ends below the tall blue one's top.
    EXPECT_LT(at({-1.5f, 0.6f, -0.5f}).r, 20);
    EXPECT_GT(at({1.5f, 0.6f, -0.5f}).b, 150);
    // Only the textured cube samples its texture.
    EXPECT_LT(at({-0.7f, 1.6f, -0.5f}).luminance(), 60);
    EXPECT_GT(at({0.7f, 1.6f, -0.5f}).luminance(), 150);
  }
  std::filesystem::remove(texture);
  Renderer::SetQuality(std::nullopt);
}

TEST_F(OffscreenRender, AFrameCanBeReadUntilTheWindowShowsIt) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(Renderer::ReadPixels(rgba, w, h)) << "nothing drawn yet";
  loop.RunFrame();
  ASSERT_TRUE(Renderer::ReadPixels(rgba, w, h));
  EXPECT_EQ(w, window_->drawableWidth());
  EXPECT_EQ(h, window_->drawableHeight());
  const int shown = window_->framesShown();
  window_->PumpEvents();
  EXPECT_EQ(window_->framesShown(), shown + 1);
  EXPECT_FALSE(Renderer::ReadPixels(rgba, w, h)) << "the window's buffer is no longer the frame";
  window_->PumpEvents();
  EXPECT_EQ(window_->framesShown(), shown + 1) << "a frame is shown once";
  loop.RunFrame();
  EXPECT_TRUE(Renderer::ReadPixels(rgba, w, h));
}

TEST_F(OffscreenRender, RoundShapesSmallOnScreenAreDrawnCoarse) {
  MainCamera({0, 0, 0});
  // The window is 120 pixels high: a ball 3 m away is about 30 pixels across, one 40 m away 2.
  MeshRenderer* ball = Shape(PrimitiveType::Sphere, {0, 0, 3}, Color::white());
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().coarse, 0);
  ball->transform()->SetPosition({0, 0, 40});
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().coarse, 1);
  EXPECT_EQ(Renderer::stats().drawCalls, 1);
  ball->transform()->SetLocalScale({20, 20, 20});
  loop.RunFrame();
  EXPECT_EQ(Renderer::stats().coarse, 0) << "a big ball far away is not small on screen";
}

// The renderer draws every program once when it starts, into the window's frame; nothing of
// that (pixels, a bound texture or program, a viewport) may show in the first frame.
TEST_F(OffscreenRender, TheFirstFrameAfterStartingIsTheSameAsTheNext) {
  MainCamera({0, 2, -6}, Color(0.3f, 0.4f, 0.5f))->transform()->LookAt({0, 0, 0});
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -60, 0});
  sun->shadowStrength = 1;
  Shape(PrimitiveType::Cube, {-1.5f, 0, 0}, Color::red());
  MeshRenderer* ball = Shape(PrimitiveType::Sphere, {1.5f, 1, 0}, Color::green());
  ball->transform()->SetLocalScale({-1, 1, 1});
  ball->gameObject()->AddComponent<BlobShadow>()->radius = 0.6f;
  Shape(PrimitiveType::Plane, {0, -0.5f, 0}, Color(0.9f, 0.9f, 0.9f));
  Shape(PrimitiveType::Quad, {0, 0.5f, -2}, Color(0.2f, 0.2f, 1, 0.5f));

  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    ASSERT_NO_FATAL_FAILURE(RestartIn(quality));
    std::vector<std::uint8_t> first, next;
    int w = 0, h = 0;
    loop.RunFrame();
    ASSERT_TRUE(Renderer::ReadPixels(first, w, h));
    loop.RunFrame();
    ASSERT_TRUE(Renderer::ReadPixels(next, w, h));
    EXPECT_EQ(Renderer::stats().drawCalls - Renderer::stats().blobPatches, 4);
    EXPECT_TRUE(first == next) << "the first frame differs from the second";
  }
  Renderer::SetQuality(std::nullopt);
}

// Seen from afar, a texture shows the mean of its texels (its smaller levels), not its finest
// texels picked here and there. A fine black-and-white checker of a side that is not a power of
// two, on a quad a few pixels across, is grey.
TEST_F(OffscreenRender, AFarTextureShowsItsSmallerLevels) {
  MainCamera({0, 0, -40}, Color::red());
  RenderSettings::SetAmbientLight(Color::white());
  constexpr int kSide = 48;
  std::vector<unsigned char> checker(kSide * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if ((x + y) % 2)
        for (int c = 0; c < 3; ++c) checker[static_cast<std::size_t>((y * kSide + x) * 4 + c)] = 0;
  const auto texture = std::filesystem::path(::testing::TempDir()) / ("checker_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(stbi_write_png(texture.string().c_str(), kSide, kSide, 4, checker.data(), kSide * 4));
  MeshRenderer* quad = Shape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
  quad->material()->SetMainTexture(texture.string());
  quad->transform()->SetLocalScale({3, 3, 1});
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(quality == RenderQuality::Low ? "low quality" : "high quality");
    ASSERT_NO_FATAL_FAILURE(RestartIn(quality));
    loop.RunFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Renderer::ReadPixels(rgba, w, h));
    const std::size_t centre =
        (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + static_cast<std::size_t>(w / 2)) * 4;
    for (int c = 0; c < 3; ++c) {
      EXPECT_GT(rgba[centre + static_cast<std::size_t>(c)], 90) << "channel " << c;
      EXPECT_LT(rgba[centre + static_cast<std::size_t>(c)], 170) << "channel " << c;
    }
  }
  Renderer::SetQuality(std::nullopt);
  std::filesystem::remove(texture);
}
