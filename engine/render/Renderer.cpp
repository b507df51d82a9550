#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlSceneRenderer.h"

#include <stb_image_write.h>

#include <cstdio>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace roll {
namespace {

struct State {
  Window* window = nullptr;
  std::unique_ptr<GlSceneRenderer> scene;
  int renderSystem = 0;
  int presentSystem = 0;
  bool reportedGlError = false;
  /// A frame was drawn since the last present.
  bool drawn = false;
  /// Whether a drawn frame is there to read, and how many frames the window had shown then: it
  /// can be read back until the window shows it.
  bool hasFrame = false;
  int shownAtDraw = 0;
};

std::unique_ptr<State> gState;
RenderStats gStats;
bool gDrawing = true;
std::optional<RenderQuality> gQualityChoice;
RenderQuality gQuality = RenderQuality::High;

bool IsSoftwareRasterizer() {
  const std::string renderer = GlRendererName();
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

// Phones, and software rasterisers that run every fragment on the CPU, get the cheap path.
RenderQuality QualityFor(const Window& window) {
  if (window.isHandheld() || IsSoftwareRasterizer()) return RenderQuality::Low;
  return RenderQuality::High;
}

// Mesa's software rasteriser allocates and frees its vertex buffers in every draw. By default
// glibc hands the freed top of the heap back to the system each time and faults fresh pages in
// at the next draw, a sizeable share of a frame; the heap keeps its memory instead.
void KeepHeapForDraws() {
#if defined(__GLIBC__)
  constexpr int kKeep = 256 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeep);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

GlslDialect DialectOf(ShaderLanguage language) {
  return language == ShaderLanguage::Glsl330 ? GlslDialect::Glsl330 : GlslDialect::Es300;
}

void ReportGlErrors(const char* where) {
  // Once per run: a GL error repeats every frame and would flood the log.
  if (!gState || gState->reportedGlError) return;
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return;
  gState->reportedGlError = true;
  log::Error("render", "OpenGL error 0x{:x} {}", e, where);
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

bool Renderer::Init(Window& window, std::string* error) {
  Shutdown();
  auto state = std::make_unique<State>();
  state->window = &window;
  GlMeshCache::BeginContext();
  gQuality = gQualityChoice ? *gQualityChoice : QualityFor(window);
  KeepHeapForDraws();
  log::Info("render", "{} quality on {}", gQuality == RenderQuality::High ? "high" : "low", GlRendererName());
  state->scene = std::make_unique<GlSceneRenderer>(window.isGLES() ? GlslDialect::Es300 : GlslDialect::Glsl330,
                                                   gQuality, IsSoftwareRasterizer());
  std::string why;
  if (!state->scene->Build(&why)) {
    state->scene.reset();
    GlMeshCache::EndContext();
    log::Error("render", "the renderer cannot start: {}", why);
    if (error) *error = why;
    return false;
  }
  state->scene->WarmUp();
  state->renderSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Render, [] { Render(); });
  state->presentSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::FrameEnd, [] { Present(); });
  gState = std::move(state);
  ReportGlErrors("while starting the renderer");
  return true;
}

void Renderer::Shutdown() {
  gDrawing = true;
  if (!gState) return;
  PlayerLoop::RemoveSystem(gState->renderSystem);
  PlayerLoop::RemoveSystem(gState->presentSystem);
  gState->scene.reset();
  GlMeshCache::EndContext();
  gState.reset();
  gStats = {};
}

bool Renderer::isActive() { return gState != nullptr; }

void Renderer::SetQuality(std::optional<RenderQuality> quality) { gQualityChoice = quality; }

RenderQuality Renderer::quality() { return gQuality; }

void Renderer::Finish() {
  if (gState) glFinish();
}

void Renderer::SetDrawing(bool on) { gDrawing = on; }

bool Renderer::drawing() { return gDrawing; }

void Renderer::Render() {
  if (!gState || !gDrawing) return;
  if (gState->scene->Render(gState->window->drawableWidth(), gState->window->drawableHeight(), gStats)) {
    gState->drawn = gState->hasFrame = true;
    gState->shownAtDraw = gState->window->framesShown();
  }
#ifndef __EMSCRIPTEN__
  // In a browser every glGetError waits for the GPU process to finish what it was given, which
  // would stall each frame: there the errors are looked for when the renderer starts only.
  ReportGlErrors("while drawing the frame");
#endif
}

void Renderer::Present() {
  if (!gState || !gDrawing || !gState->drawn) return;
  gState->drawn = false;
  gState->window->Present();
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!gState || !gState->hasFrame || gState->window->framesShown() != gState->shownAtDraw) return false;
  gState->scene->ReadPixels(rgba);
  width = gState->scene->width();
  height = gState->scene->height();
  return true;
}

bool Renderer::ScreenshotPng(std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    log::Error("render", "no frame to save (the renderer is not drawing, or the window has shown the frame)");
    return false;
  }
  // Blended surfaces may leave alpha below 1 in the frame; the picture on screen is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  png.clear();
  auto append = [](void* out, void* data, int size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes,
                                                         bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
    log::Error("render", "cannot encode the frame as PNG");
    return false;
  }
  return true;
}

bool Renderer::Screenshot(const std::string& path) {
  std::vector<std::uint8_t> png;
  if (!ScreenshotPng(png)) return false;
  // Every write is checked: a full disk must not pass for a saved picture.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) log::Error("render", "cannot write the screenshot '{}'", path);
  return ok;
}

const RenderStats& Renderer::stats() { return gStats; }

bool Renderer::Supports(ShaderLanguage language) {
  if (language == ShaderLanguage::GlslEs300) return !GlIsDesktop() || GlHasExtension("GL_ARB_ES3_compatibility");
  return GlIsDesktop() && GlVersion() >= 33;
}

bool Renderer::CompileShaders(ShaderLanguage language, std::string* error) {
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
    GlSceneRenderer::LitPrograms lit;
    GlShader shadow, color, ui, uiText;
    if (!GlSceneRenderer::BuildShaders(DialectOf(language), lit, shadow, color, ui, uiText, error, quality))
      return false;
  }
  return true;
}

}  // namespace roll
