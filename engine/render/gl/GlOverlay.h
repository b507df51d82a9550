#pragma once

// Private to the renderer and to the layer above it that draws over its frame (the UI).

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTextureCache.h"

#include <memory>
#include <string>

namespace roll {

/// A pass drawn over the finished 3D frame by a layer above the renderer. The renderer knows
/// only this face of it: the UI layer installs its pass with `SetGlOverlay`, so the renderer
/// never includes the UI.
class GlOverlay {
public:
  virtual ~GlOverlay() = default;
  virtual bool Build(std::string* error) = 0;
  /// Draws into the bound frame target of the given size.
  virtual void Draw(int width, int height, RenderStats& stats) = 0;
  /// Draws once with each program and state, so a driver builds its pipelines before a frame.
  virtual void WarmUp() = 0;
};

/// How to make the overlay pass, and how to build its three programs alone (the renderer's
/// check that every shader compiles).
struct GlOverlayKind {
  std::unique_ptr<GlOverlay> (*make)(GlslDialect dialect, GlTextureCache& textures) = nullptr;
  bool (*buildShaders)(GlslDialect dialect, GlShader& a, GlShader& b, GlShader& c, std::string* error) = nullptr;
};

/// Installs the overlay pass of every scene renderer made from now on.
void SetGlOverlay(GlOverlayKind kind);
/// The installed overlay pass; empty when no layer installed one (nothing is drawn over).
const GlOverlayKind& InstalledGlOverlay();

}  // namespace roll
