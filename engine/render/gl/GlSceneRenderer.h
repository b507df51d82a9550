#pragma once

// Private to the renderer.

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlColorBatch.h"
#include "engine/render/gl/GlInstanceBuffer.h"
#include "engine/render/gl/GlOverlay.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlTextureCache.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roll {

class Camera;
class Transform;
class Material;
class Mesh;

/// The GL side of the renderer: shaders, textures, the shadow map, and the passes of one frame.
class GlSceneRenderer {
public:
  /// `handOverEarly`: hand the GPU each piece of the frame as soon as it is given (a software
  /// rasteriser then draws it while the next piece is still being prepared).
  GlSceneRenderer(GlslDialect dialect, RenderQuality quality, bool handOverEarly = false);

  /// Compiles the shaders; false with the log.
  bool Build(std::string* error);
  /// The lit program comes in one variant per shadow mode (none, hard, soft, blob discs), each
  /// with and without a texture, and in the low quality one for plain surfaces tinted per vertex.
  using LitPrograms = std::array<GlShader, 10>;
  /// Builds the renderer's programs in `dialect` into the given shaders.
  static bool BuildShaders(GlslDialect dialect, LitPrograms& lit, GlShader& shadow, GlShader& color, GlShader& ui,
                           GlShader& uiText, std::string* error, RenderQuality quality);

  /// Draws a tiny surface with every program in every state a frame draws it with (opaque and
  /// blended, both windings, the shadow pass, particles, the UI) into a corner of the window's
  /// framebuffer, then clears it, and puts the built-in shapes on the GPU. Mesa's software
  /// rasteriser compiles a program's code for each new state at its first draw, tens of
  /// milliseconds each; this way that happens once at start-up, not in the first frames of a
  /// scene or when a new kind of object first comes into view.
  void WarmUp();

  /// Draws the frame into the window's framebuffer, of the given size; false when there is
  /// nothing to draw into (a minimised window).
  bool Render(int width, int height, RenderStats& stats);
  /// The last drawn frame as it is in the window's framebuffer (RGBA, top row first): right
  /// until the window shows it.
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;
  int width() const { return width_; }
  int height() const { return height_; }

private:
  static bool BuildSceneShaders(GlslDialect dialect, LitPrograms& lit, GlShader& shadow, GlShader& color,
                                std::string* error, RenderQuality quality);

  struct Item {
    const Mesh* mesh;
    const Material* material;
    Matrix4x4 model;
    /// Of the bounding box's centre along the view direction.
    float depth;
    /// World space.
    Bounds box;
    bool receiveShadows;
    /// A negative scale turns the faces inside out, so their winding flips on screen.
    bool mirrored;
    /// The blob shadows that fall on it, as bits of `blobs_` (low quality).
    std::uint32_t blobs;
  };
  struct Blob {
    Vector3 top;
    float radius;
    /// How far below `top` the disc has faded out.
    float end;
    const Transform* owner;
  };
  struct Caster {
    const Mesh* mesh;
    Matrix4x4 model;
    Vector3 center;
    float radius;
  };
  /// Pixels of the frame, [x0, x1) × [y0, y1), counted from the bottom left as GL does.
  struct ScreenRect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  };
  /// A piece of the screen where blob discs may fall on a surface, and the discs that may reach
  /// any of its pixels.
  struct BlobPatch {
    ScreenRect rect;
    /// The disc it is round, and every disc it takes.
    std::uint32_t own, blobs;
  };
  /// One instanced draw: a run of instances that share a mesh, a texture, a program and a
  /// winding (and, for blob shadows, the discs and the piece of the screen they fall on).
  struct Batch {
    const Mesh* mesh;
    /// 0 for an untextured surface.
    GLuint texture;
    /// Index in `lit_`.
    int program;
    bool mirrored;
    std::uint32_t blobs;
    int first;
    int count;
    /// Drawn only inside this piece of the screen, when set.
    std::optional<ScreenRect> scissor = std::nullopt;
  };

  /// The states of the opaque and the blended passes of the lit surfaces.
  static void BeginOpaquePass();
  static void BeginBlendedPass();
  static void EndBlendedPass();
  static void BeginParticlePass();
  static void EndParticlePass();

  void Collect(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, float pixelsPerUnit, RenderStats& stats);
  void CollectBlobs();
  void FoldViewCover(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, RenderStats& stats);
  /// Whether no surface but `except` reaches into the view nearer than `depth` along it.
  bool NothingInFrontBut(const Item* except, float depth, const Matrix4x4& viewProjection, Vector3 eye,
                         Vector3 forward) const;
  std::uint32_t BlobsOver(const Bounds& box, const Transform* receiver) const;
  /// The pixels of `box` on screen; null when part of it lies behind the eye.
  std::optional<ScreenRect> ScreenRectOf(const Bounds& box, const Matrix4x4& viewProjection) const;
  /// Splits where the blob discs over an opaque surface fall into pieces of the screen; false
  /// when they cover so much of it that one draw with the disc maths everywhere costs less.
  bool PlanBlobPatches(const Item& item, const Matrix4x4& viewProjection);
  void BuildBatches(int shadowMode, bool withCasters, const Matrix4x4& viewProjection);
  void AddInstance(const Item& item);
  int DrawShadows();
  void SetFrameUniforms(GlShader& lit, const Matrix4x4& viewProjection, Vector3 eye, Vector3 lightDirection,
                        bool shadows);
  void DrawBatch(const Batch& batch, RenderStats& stats);
  /// Hands what was given so far over to the GPU once enough has piled up since the last time.
  void HandOver(int work);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats);
  void DrawDebug(const Matrix4x4& viewProjection, RenderStats& stats);

  GlslDialect dialect_;
  RenderQuality quality_;
  LitPrograms lit_;
  int litInUse_ = -1;
  GlShader shadow_, color_;
  GlTextureCache textures_;
  std::unique_ptr<GlOverlay> ui_;  // the UI pass, when the UI layer installed one
  GlShadowMap shadowMap_;
  GlColorBatch batch_;
  int width_ = 0, height_ = 0;
  std::vector<Item> opaque_, transparent_;
  std::vector<Caster> casters_;
  std::vector<Blob> blobs_;
  /// What a screen fade adds to every pixel of the 3D scene: mix(colour, rgb, a).
  Color tint_;
  GlInstanceBuffer instances_;
  std::vector<Batch> opaqueBatches_, transparentBatches_, casterBatches_;
  std::vector<BlobPatch> patches_;
  bool scissorOn_ = false;
  bool handOverEarly_;
  /// Triangles (and a share per draw) given since the GPU last took the commands.
  int pendingWork_ = 0;
};

}  // namespace roll
