#include "engine/render/gl/GlSceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ViewCover.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlSceneLimits.h"
#include "engine/render/gl/ShaderSources.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace roll {
namespace {

// The shadow map's side in texels: the high quality's soft shadows want detail; the low one
// (phones, software renderers) draws blob shadows and never fills a map.
int ShadowResolution(RenderQuality quality) { return quality == RenderQuality::High ? 2048 : 1; }

constexpr int kBlobMode = 3;
// The low quality's plain untextured surfaces while no screen fade is on: lit, fogged and
// tinted per vertex, so a pixel only writes what it is handed. (Under a fade each pixel must
// clamp to white before the tint, so mode 0 draws them then.)
constexpr int kVertexTintMode = 4;
constexpr int kLitModes = 5;
// A software rasteriser fills pixels on its own threads only once it is handed the commands,
// and the thread giving them waits meanwhile: handing them over after about this many
// triangles (a draw counting as some too) lets the two overlap. Handing over costs a little
// each time, so not after every draw.
constexpr int kHandOverWork = 2000;
constexpr int kDrawWork = 50;
// Round shapes whose bounding sphere is less than this many pixels in radius on screen are
// drawn coarse (the shape itself is smaller still: a ball's box sphere is √3 times its radius).
constexpr float kCoarseBelowPixels = 24;
// Below this, the low quality draws the coarsest version (8 segments round it, its outline
// still within half a pixel, its vertex lighting a little coarser).
constexpr float kCoarsestBelowPixels = 6;

// The lit program of a shadow mode, with or without a texture to sample: an untextured surface
// (most of them) saves the lookup on every pixel.
std::size_t LitVariant(int mode, bool textured) { return static_cast<std::size_t>(mode * 2 + (textured ? 1 : 0)); }

// The six planes of a view-projection matrix (Gribb & Hartmann), normals pointing inward.
struct Frustum {
  std::array<Vector3, 6> normal;
  std::array<float, 6> offset;

  explicit Frustum(const Matrix4x4& m) {
    const auto row = [&](int i) { return std::pair{m.GetRow(i), m.GetRowW(i)}; };
    const auto [r3, w3] = row(3);
    for (int i = 0; i < 3; ++i) {
      const auto [r, w] = row(i);
      Set(2 * i, r3 + r, w3 + w);
      Set(2 * i + 1, r3 - r, w3 - w);
    }
  }
  void Set(int i, Vector3 n, float d) {
    const float len = n.magnitude();
    normal[static_cast<std::size_t>(i)] = n / len;
    offset[static_cast<std::size_t>(i)] = d / len;
  }
  bool Intersects(Vector3 center, float radius) const {
    for (std::size_t i = 0; i < 6; ++i)
      if (Vector3::Dot(normal[i], center) + offset[i] < -radius) return false;
    return true;
  }
};

void SetBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    // Alpha adds up toward 1, so the frame stays opaque where something transparent was drawn.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

GlSceneRenderer::GlSceneRenderer(GlslDialect dialect, RenderQuality quality, bool handOverEarly)
    : dialect_(dialect),
      quality_(quality),
      ui_(InstalledGlOverlay().make ? InstalledGlOverlay().make(dialect, textures_) : nullptr),
      shadowMap_(ShadowResolution(quality)),
      handOverEarly_(handOverEarly) {}

bool GlSceneRenderer::BuildShaders(GlslDialect dialect, LitPrograms& lit, GlShader& shadow, GlShader& color,
                                   GlShader& ui, GlShader& uiText, std::string* error, RenderQuality quality) {
  GlShader uiSolid;
  const auto buildOverlay = InstalledGlOverlay().buildShaders;
  return BuildSceneShaders(dialect, lit, shadow, color, error, quality) &&
         (!buildOverlay || buildOverlay(dialect, ui, uiText, uiSolid, error));
}

bool GlSceneRenderer::BuildSceneShaders(GlslDialect dialect, LitPrograms& lit, GlShader& shadow, GlShader& color,
                                        std::string* error, RenderQuality quality) {
  const std::string lighting = quality == RenderQuality::Low ? "#define VERTEX_LIT 1\n" : "";
  for (int mode = 0; mode < kLitModes; ++mode) {
    // The low quality draws no shadow map, so it has no use for the modes that read one.
    if (quality == RenderQuality::Low && mode != 0 && mode != kBlobMode && mode != kVertexTintMode) continue;
    if (quality == RenderQuality::High && mode == kVertexTintMode) continue;
    for (bool textured : {false, true}) {
      if (mode == kVertexTintMode && textured) continue;
      const std::string defines =
          lighting + "#define SHADOW_MODE " + std::to_string(mode == kVertexTintMode ? 0 : mode) + "\n" +
          (textured ? "#define TEXTURED 1\n" : "") + (mode == kVertexTintMode ? "#define TINT_PER_VERTEX 1\n" : "");
      if (!lit[LitVariant(mode, textured)].Build("lit", shaders::kLitVert, shaders::kLitFrag, dialect, error, defines))
        return false;
    }
  }
  return shadow.Build("shadow", shaders::kShadowVert, shaders::kShadowFrag, dialect, error) &&
         color.Build("color", shaders::kColorVert, shaders::kColorFrag, dialect, error);
}

bool GlSceneRenderer::Build(std::string* error) {
  return BuildSceneShaders(dialect_, lit_, shadow_, color_, error, quality_) && (!ui_ || ui_->Build(error));
}

void GlSceneRenderer::BeginOpaquePass() {
  glDepthMask(GL_TRUE);
  SetBlending(false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Front faces are clockwise seen from outside; the z flip in the view keeps that on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
}

void GlSceneRenderer::BeginBlendedPass() {
  SetBlending(true);
  glDepthMask(GL_FALSE);
}

void GlSceneRenderer::EndBlendedPass() {
  glDepthMask(GL_TRUE);
  SetBlending(false);
}

void GlSceneRenderer::BeginParticlePass() {
  glDisable(GL_CULL_FACE);
  BeginBlendedPass();
}

void GlSceneRenderer::EndParticlePass() { EndBlendedPass(); }

void GlSceneRenderer::WarmUp() {
  for (PrimitiveType type : PrimitiveMesh::kAll) {
    const Mesh& mesh = PrimitiveMesh::Shared(type);
    GlMeshCache::Bind(mesh);
    for (const Mesh* coarse = PrimitiveMesh::Coarse(mesh); coarse; coarse = PrimitiveMesh::Coarse(*coarse))
      GlMeshCache::Bind(*coarse);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, 1, 1);
  RenderStats unused;
  const Mesh* quad = &PrimitiveMesh::Shared(PrimitiveType::Quad);
  instances_.Clear();
  instances_.Add(GlInstance::Make(Matrix4x4::identity(), Color::white(), Color::black(), 0, {1, 1}, {0, 0}));
  instances_.Upload();

  if (quality_ == RenderQuality::High) {
    casterBatches_.assign(1, Batch{quad, 0, 0, false, 0, 0, 1});
    DrawShadows();
    casterBatches_.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1, 1);
  }

  // The modes the quality draws: shadow-map modes in high, blob discs in low. Material
  // textures are sampled apart by whether their sides are powers of two; the content's are.
  const unsigned char pixels[2 * 2 * 4] = {};
  const GLuint texture = GlTextureCache::Make(2, 2, pixels);
  blobs_.assign(1, Blob{Vector3::zero(), 1, 1, nullptr});
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  const std::vector<int> modes =
      quality_ == RenderQuality::High ? std::vector<int>{0, 1, 2} : std::vector<int>{0, kBlobMode, kVertexTintMode};
  for (bool blended : {false, true}) {
    BeginOpaquePass();
    if (blended) BeginBlendedPass();
    for (int mode : modes)
      for (bool textured : {false, true})
        for (bool mirrored : {false, true}) {
          const int program = static_cast<int>(LitVariant(mode, textured));
          if (!lit_[static_cast<std::size_t>(program)].valid()) continue;
          litInUse_ = -1;
          DrawBatch(Batch{quad, textured ? texture : 0, program, mirrored, mode == kBlobMode ? 1u : 0u, 0, 1}, unused);
        }
    if (blended) EndBlendedPass();
  }
  blobs_.clear();
  glDeleteTextures(1, &texture);

  batch_.Clear();
  batch_.Add({0, 0, 0}, Color::white(), {0, 0});
  batch_.Add({1, 0, 0}, Color::white(), {1, 0});
  batch_.Add({0, 1, 0}, Color::white(), {0, 1});
  color_.Use();
  BeginParticlePass();
  batch_.Draw(GL_TRIANGLES);
  EndParticlePass();
  batch_.Clear();

  if (ui_) ui_->WarmUp();
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
}

void GlSceneRenderer::Collect(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, float pixelsPerUnit,
                              RenderStats& stats) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  const Frustum frustum(viewProjection);
  CollectBlobs();
  for (MeshRenderer* r : MeshRenderer::all()) {
    const auto* filter = r->GetComponent<MeshFilter>();
    if (!filter) continue;
    const Mesh* mesh = filter->sharedMesh();
    if (!mesh || mesh->triangleCount() == 0) continue;
    const Matrix4x4& model = r->transform()->localToWorldMatrix();
    const Bounds box = mesh->bounds().Transformed(model);
    const float radius = box.extents.magnitude();
    // A round shape small on screen is drawn (and casts) with half the segments: its outline
    // moves by well under a pixel, and the vertices it saves are most of a frame's.
    const float depth = Vector3::Dot(box.center - eye, forward);
    if (depth > radius && radius * pixelsPerUnit < kCoarseBelowPixels * depth)
      if (const Mesh* coarse = PrimitiveMesh::Coarse(*mesh)) {
        mesh = coarse;
        if (quality_ == RenderQuality::Low && radius * pixelsPerUnit < kCoarsestBelowPixels * depth)
          if (const Mesh* coarsest = PrimitiveMesh::Coarse(*coarse)) mesh = coarsest;
        if (frustum.Intersects(box.center, radius)) ++stats.coarse;
      }
    if (r->castShadows && quality_ == RenderQuality::High) casters_.push_back({mesh, model, box.center, radius});
    if (!frustum.Intersects(box.center, radius)) {
      ++stats.culled;
      continue;
    }
    const Material* material = r->sharedMaterial();
    // Nothing shows of a surface that is wholly transparent (a faded-out screen fade).
    if (material->isTransparent() && material->color().a <= 0) continue;
    const std::uint32_t blobs = r->receiveShadows ? BlobsOver(box, r->transform()) : 0;
    const Item item{mesh, material, model, depth, box, r->receiveShadows, model.determinant() < 0, blobs};
    (material->isTransparent() ? transparent_ : opaque_).push_back(item);
  }
  // Near to far lets the depth test skip hidden pixels; blended surfaces go far to near.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  FoldViewCover(viewProjection, eye, forward, stats);
}

void GlSceneRenderer::AddInstance(const Item& item) {
  const Material& m = *item.material;
  instances_.Add(GlInstance::Make(item.model, m.color(), m.emission(), m.smoothness(), m.mainTextureScale(),
                                  m.mainTextureOffset()));
}

void GlSceneRenderer::BuildBatches(int shadowMode, bool withCasters, const Matrix4x4& viewProjection) {
  instances_.Clear();
  opaqueBatches_.clear();
  transparentBatches_.clear();
  casterBatches_.clear();
  auto batchOf = [&](const Item& item) {
    int mode = item.blobs ? kBlobMode : item.receiveShadows ? shadowMode : 0;
    const std::string& texture = item.material->mainTexture();
    if (mode == 0 && quality_ == RenderQuality::Low && !(tint_.a > 0) && texture.empty()) mode = kVertexTintMode;
    const int program = static_cast<int>(LitVariant(mode, !texture.empty()));
    return Batch{item.mesh, texture.empty() ? 0 : textures_.Get(texture), program, item.mirrored, item.blobs, 0, 0};
  };

  // Neighbours in the near-to-far order that can share a draw do. Only neighbours: drawing
  // near surfaces first lets the depth test skip the hidden pixels of the far ones, and on a
  // software rasteriser that is worth more than the draws a sort by mesh would save. Surfaces
  // under blob shadows carry their own discs and go alone.
  for (const Item& item : opaque_) {
    if (item.blobs && PlanBlobPatches(item, viewProjection)) {
      // The pieces under the discs first: they fill the depth there, so the surface drawn
      // after them without the disc maths leaves those pixels as they are. That draw comes
      // after its pieces, so it starts a run of its own.
      const int instance = instances_.size();
      AddInstance(item);
      Batch piece = batchOf(item);
      piece.first = instance;
      piece.count = 1;
      for (const BlobPatch& p : patches_) {
        piece.blobs = p.blobs;
        piece.scissor = p.rect;
        opaqueBatches_.push_back(piece);
      }
      Item plain = item;
      plain.blobs = 0;
      Batch rest = batchOf(plain);
      rest.first = instance;
      rest.count = 1;
      opaqueBatches_.push_back(rest);
      continue;
    }
    const Batch batch = batchOf(item);
    if (!opaqueBatches_.empty()) {
      Batch& last = opaqueBatches_.back();
      if (!batch.blobs && !last.blobs && !last.scissor && last.mesh == batch.mesh && last.texture == batch.texture &&
          last.program == batch.program && last.mirrored == batch.mirrored) {
        ++last.count;
        AddInstance(item);
        continue;
      }
    }
    opaqueBatches_.push_back(batch);
    opaqueBatches_.back().first = instances_.size();
    opaqueBatches_.back().count = 1;
    AddInstance(item);
  }
  // Blended surfaces keep their far-to-near order, one draw each.
  for (const Item& item : transparent_) {
    Batch batch = batchOf(item);
    batch.first = instances_.size();
    batch.count = 1;
    AddInstance(item);
    transparentBatches_.push_back(batch);
  }
  // Casters write depth only: one draw per mesh.
  if (withCasters) {
    std::map<const Mesh*, std::vector<const Caster*>> byMesh;
    for (const Caster& c : casters_)
      if (shadowMap_.MayCast(c.center, c.radius)) byMesh[c.mesh].push_back(&c);
    for (const auto& [mesh, casters] : byMesh) {
      casterBatches_.push_back({mesh, 0, 0, false, 0, instances_.size(), static_cast<int>(casters.size())});
      for (const Caster* c : casters) instances_.Add(GlInstance::Caster(c->model));
    }
  }
  instances_.Upload();
}

int GlSceneRenderer::DrawShadows() {
  shadowMap_.Begin();
  // Depth is only written while the depth test is on.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  shadow_.Use();
  shadow_.Set("uLightViewProjection", shadowMap_.lightViewProjection());
  // Both faces cast, so single-sided planes and quads shadow from either side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  int drawn = 0;
  for (const Batch& b : casterBatches_) {
    const GLsizei count = GlMeshCache::Bind(*b.mesh);
    instances_.Attach(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, b.count);
    drawn += b.count;
    HandOver(kDrawWork + b.mesh->triangleCount() * b.count);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return drawn;
}

void GlSceneRenderer::SetFrameUniforms(GlShader& lit, const Matrix4x4& viewProjection, Vector3 eye,
                                       Vector3 lightDirection, bool shadows) {
  const Light* sun = Light::sun();
  lit.Use();
  lit.Set("uViewProjection", viewProjection);
  lit.Set("uLightViewProjection", shadowMap_.lightViewProjection());
  lit.Set("uShadowNormalOffset", shadows ? shadowMap_.texelWorldSize() * 1.5f : 0.0f);
  lit.Set("uLightDirection", lightDirection);
  lit.SetRgb("uLightColor", sun ? sun->color * sun->intensity : Color::black());
  lit.SetRgb("uAmbient", RenderSettings::ambientLight());
  lit.Set("uCameraPosition", eye);
  lit.Set("uShadowStrength", sun ? Mathf::Clamp01(sun->shadowStrength) : 0.0f);
  const float texel = 1.0f / static_cast<float>(shadowMap_.resolution());
  lit.Set("uShadowTexel", texel, texel);
  const float reach = RenderSettings::shadowDistance();
  lit.Set("uShadowFade", reach * 0.8f, reach);
  lit.Set("uFog", Vector3(RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                          RenderSettings::fog() ? 1.0f : 0.0f));
  lit.SetRgb("uFogColor", RenderSettings::fogColor());
  lit.SetRgba("uTint", tint_);
  lit.Set("uMainTexture", 0);
  lit.Set("uShadowMap", 1);
}

void GlSceneRenderer::HandOver(int work) {
  if (!handOverEarly_) return;
  pendingWork_ += work;
  if (pendingWork_ < kHandOverWork) return;
  glFlush();
  pendingWork_ = 0;
}

void GlSceneRenderer::DrawBatch(const Batch& batch, RenderStats& stats) {
  GlShader& lit = lit_[static_cast<std::size_t>(batch.program)];
  if (batch.program != litInUse_) {
    lit.Use();
    litInUse_ = batch.program;
  }
  if (batch.blobs) {
    float discs[kMaxSurfaceBlobs * 4];
    float ends[kMaxSurfaceBlobs];
    int count = 0;
    for (std::size_t i = 0; i < blobs_.size() && count < kMaxSurfaceBlobs; ++i) {
      if (!(batch.blobs & (1u << i))) continue;
      const Blob& b = blobs_[i];
      float* d = discs + count * 4;
      d[0] = b.top.x, d[1] = b.top.y, d[2] = b.top.z, d[3] = b.radius;
      ends[count++] = b.end;
    }
    glUniform4fv(lit.Location("uBlobs"), count, discs);
    glUniform1fv(lit.Location("uBlobEnds"), count, ends);
    lit.Set("uBlobCount", count);
  }
  if (batch.scissor) {
    if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
    scissorOn_ = true;
    const ScreenRect& r = *batch.scissor;
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    ++stats.blobPatches;
  } else if (scissorOn_) {
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
  }
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  if (batch.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
  }
  const GLsizei count = GlMeshCache::Bind(*batch.mesh);
  instances_.Attach(batch.first);
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, batch.count);
  ++stats.drawCalls;
  HandOver(kDrawWork + batch.mesh->triangleCount() * batch.count);
}

void GlSceneRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats) {
  batch_.Clear();
  const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  for (const ParticleSystem* ps : ParticleSystem::all()) {
    const Vector3 r = right * (ps->size * 0.5f), u = up * (ps->size * 0.5f);
    for (const Particle& p : ps->particles()) {
      const Color c = ps->ColorAt(p);
      const Vector3 a = p.position - r - u, b = p.position + r - u, cc = p.position + r + u, d = p.position - r + u;
      batch_.Add(a, c, {0, 0});
      batch_.Add(b, c, {1, 0});
      batch_.Add(cc, c, {1, 1});
      batch_.Add(a, c, {0, 0});
      batch_.Add(cc, c, {1, 1});
      batch_.Add(d, c, {0, 1});
      ++stats.particles;
    }
  }
  if (batch_.empty()) return;
  color_.Use();
  color_.Set("uViewProjection", viewProjection);
  color_.Set("uRound", 1.0f);
  color_.SetRgba("uTint", tint_);
  BeginParticlePass();
  batch_.Draw(GL_TRIANGLES);
  EndParticlePass();
  ++stats.drawCalls;
}

void GlSceneRenderer::DrawDebug(const Matrix4x4& viewProjection, RenderStats& stats) {
  if (!DebugDraw::enabled()) return;
  const auto& lines = DebugDraw::lines();
  if (lines.empty()) return;
  batch_.Clear();
  for (const DebugLine& l : lines) {
    batch_.Add(l.a, l.color);
    batch_.Add(l.b, l.color);
  }
  color_.Use();
  color_.Set("uViewProjection", viewProjection);
  color_.Set("uRound", 0.0f);
  // Debug shapes stay readable through a screen fade.
  color_.SetRgba("uTint", Color(0, 0, 0, 0));
  SetBlending(true);
  glDepthFunc(GL_LEQUAL);
  batch_.Draw(GL_LINES);
  glDepthFunc(GL_LESS);
  SetBlending(false);
  stats.debugLines = static_cast<int>(lines.size());
  ++stats.drawCalls;
}

bool GlSceneRenderer::Render(int width, int height, RenderStats& stats) {
  stats = {};
  pendingWork_ = 0;
  // A minimised window has no pixels; the last frame stays as it was.
  if (width <= 0 || height <= 0) return false;
  // Straight into the window: on a software rasteriser a copy of the whole frame costs as much
  // as drawing the scene's largest surfaces.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  Camera* camera = Camera::main();
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (ui_) ui_->Draw(width, height, stats);
    return true;
  }
  // The clear waits for the surfaces: a screen fade found among them tints the background too.

  const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  const Vector3 eye = camera->transform()->position();
  // Pixels on screen of one world unit across at one unit in front of the camera. A parallel
  // view keeps its size at every depth, so nothing in it counts as far away.
  const float pixelsPerUnit =
      camera->orthographic ? std::numeric_limits<float>::max() : static_cast<float>(height) / camera->ViewHeightAt(1);
  Collect(viewProjection, eye, camera->transform()->forward(), pixelsPerUnit, stats);

  const Light* sun = Light::sun();
  const Vector3 lightDirection = sun ? sun->transform()->forward().normalized() : Vector3::down();
  int shadowMode = 0;
  const bool shadowMap = quality_ == RenderQuality::High && sun && sun->shadows != LightShadows::None &&
                         sun->shadowStrength > 0 && !casters_.empty();
  if (shadowMap) {
    shadowMap_.Fit(*camera, lightDirection, RenderSettings::shadowDistance());
    // Soft shadows cost four filtered taps a pixel.
    shadowMode = sun->shadows == LightShadows::Soft ? 2 : 1;
  }
  BuildBatches(shadowMode, shadowMap, viewProjection);
  const Color bg = Color::Lerp(camera->backgroundColor, tint_, tint_.a);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (shadowMap) {
    stats.shadowCasters = DrawShadows();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  BeginOpaquePass();

  // Every variant that may draw this frame gets the frame's values; items pick theirs.
  for (bool textured : {false, true}) {
    SetFrameUniforms(lit_[LitVariant(0, textured)], viewProjection, eye, lightDirection, false);
    if (shadowMode) SetFrameUniforms(lit_[LitVariant(shadowMode, textured)], viewProjection, eye, lightDirection, true);
    if (!blobs_.empty())
      SetFrameUniforms(lit_[LitVariant(kBlobMode, textured)], viewProjection, eye, lightDirection, false);
  }
  if (quality_ == RenderQuality::Low)
    SetFrameUniforms(lit_[LitVariant(kVertexTintMode, false)], viewProjection, eye, lightDirection, false);
  stats.blobShadows = static_cast<int>(blobs_.size());
  litInUse_ = -1;
  scissorOn_ = false;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());

  for (const Batch& batch : opaqueBatches_) DrawBatch(batch, stats);
  if (scissorOn_) glDisable(GL_SCISSOR_TEST);
  scissorOn_ = false;
  if (!transparentBatches_.empty()) {
    BeginBlendedPass();
    for (const Batch& batch : transparentBatches_) DrawBatch(batch, stats);
    EndBlendedPass();
  }

  DrawParticles(*camera, viewProjection, stats);
  DrawDebug(viewProjection, stats);
  if (ui_) ui_->Draw(width, height, stats);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  return true;
}

void GlSceneRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba.resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands the bottom row first.
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace roll
