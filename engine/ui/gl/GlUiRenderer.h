#pragma once

// Private to the UI layer: its pass over the renderer's frame.

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlOverlay.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

#include "engine/platform/GlApi.h"

#include <string>
#include <vector>

namespace roll {

/// The UI pass: draws every canvas over the finished 3D frame, from the batched draw list the
/// UI layer builds. Glyph atlas pages are uploaded when they change; sprites come from the
/// renderer's texture cache. The UI system installs it as the renderer's overlay pass.
class GlUiRenderer final : public GlOverlay {
public:
  GlUiRenderer(GlslDialect dialect, GlTextureCache& textures);
  ~GlUiRenderer() override;
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  /// The overlay kind that makes this pass.
  static GlOverlayKind Kind();

  bool Build(std::string* error) override;
  /// The programs: sprites (colour textures), the glyph atlas (coverage as alpha) and plain
  /// rectangles (no texture).
  static bool BuildShaders(GlslDialect dialect, GlShader& sprite, GlShader& text, GlShader& solid, std::string* error);

  /// Draws the UI into the bound frame target of the given size.
  void Draw(int width, int height, RenderStats& stats) override;
  /// Draws a tiny quad with each program, in the UI pass's state and with each kind of texture
  /// it samples, into the bound frame target, so a driver that builds its pipelines at the first
  /// draw with a new state (Mesa's software rasteriser) builds them now rather than in a frame.
  void WarmUp() override;

private:
  void UploadAtlas();
  /// The pass's state: blended over the frame, no depth, no culling.
  static void BeginPass();
  static void EndPass();

  GlslDialect dialect_;
  GlTextureCache& textures_;
  GlShader spriteShader_, textShader_, solidShader_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLuint spriteSampler_ = 0, atlasSampler_ = 0;
  std::vector<GLuint> atlasTextures_;
  std::vector<int> atlasVersions_;
  int atlasGeneration_ = -1;
  UiDrawList list_;
};

}  // namespace roll
