#include "engine/ui/gl/GlUiRenderer.h"

#include "engine/render/gl/ShaderSources.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiSystem.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace roll {

GlUiRenderer::GlUiRenderer(GlslDialect dialect, GlTextureCache& textures) : dialect_(dialect), textures_(textures) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);

  // Sprites are clamped at their edges (a 9-slice border must not pick up the opposite side).
  glGenSamplers(1, &spriteSampler_);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenSamplers(1, &atlasSampler_);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlUiRenderer::~GlUiRenderer() {
  if (!atlasTextures_.empty()) glDeleteTextures(static_cast<GLsizei>(atlasTextures_.size()), atlasTextures_.data());
  glDeleteSamplers(1, &spriteSampler_);
  glDeleteSamplers(1, &atlasSampler_);
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

GlOverlayKind GlUiRenderer::Kind() {
  GlOverlayKind kind;
  kind.make = [](GlslDialect dialect, GlTextureCache& textures) -> std::unique_ptr<GlOverlay> {
    return std::make_unique<GlUiRenderer>(dialect, textures);
  };
  kind.buildShaders = &GlUiRenderer::BuildShaders;
  return kind;
}

bool GlUiRenderer::BuildShaders(GlslDialect dialect, GlShader& sprite, GlShader& text, GlShader& solid,
                                std::string* error) {
  return sprite.Build("ui", shaders::kUiVert, shaders::kUiFrag, dialect, error) &&
         text.Build("ui text", shaders::kUitextVert, shaders::kUitextFrag, dialect, error) &&
         solid.Build("ui solid", shaders::kUisolidVert, shaders::kUisolidFrag, dialect, error);
}

bool GlUiRenderer::Build(std::string* error) {
  return BuildShaders(dialect_, spriteShader_, textShader_, solidShader_, error);
}

void GlUiRenderer::UploadAtlas() {
  const GlyphAtlas& atlas = GlyphAtlas::Get();
  if (atlas.generation() != atlasGeneration_) {
    // Every glyph was dropped: the pages are new.
    atlasGeneration_ = atlas.generation();
    std::fill(atlasVersions_.begin(), atlasVersions_.end(), -1);
  }
  const auto& pages = atlas.pages();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i >= atlasTextures_.size()) {
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                   nullptr);
      atlasTextures_.push_back(id);
      atlasVersions_.push_back(-1);
    }
    if (atlasVersions_[i] == pages[i].version) continue;
    glBindTexture(GL_TEXTURE_2D, atlasTextures_[i]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, GL_RED, GL_UNSIGNED_BYTE,
                    pages[i].pixels.data());
    atlasVersions_[i] = pages[i].version;
  }
}

void GlUiRenderer::Draw(int width, int height, RenderStats& stats) {
  UiStats ui;
  UiSystem::BuildDrawList(width, height, list_, &ui);
  stats.uiQuads = ui.quads;
  if (list_.commands.empty()) return;
  UploadAtlas();

  BeginPass();
  for (GlShader* s : {&spriteShader_, &textShader_, &solidShader_}) {
    s->Use();
    s->Set("uScreenSize", static_cast<float>(width), static_cast<float>(height));
    if (s != &solidShader_) s->Set("uTexture", 0);
  }
  glActiveTexture(GL_TEXTURE0);
  const GlShader* current = nullptr;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices.size() * sizeof(UiVertex)),
               list_.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.indices.size() * sizeof(std::uint32_t)),
               list_.indices.data(), GL_STREAM_DRAW);

  bool scissor = false;
  for (const UiDrawCommand& c : list_.commands) {
    const GlShader* wanted = &solidShader_;
    if (c.texture.kind == UiTexture::Kind::Atlas) {
      const std::size_t page = static_cast<std::size_t>(c.texture.atlasPage);
      glBindTexture(GL_TEXTURE_2D, page < atlasTextures_.size() ? atlasTextures_[page] : textures_.white());
      glBindSampler(0, atlasSampler_);
      wanted = &textShader_;
    } else if (c.texture.kind == UiTexture::Kind::Sprite) {
      glBindTexture(GL_TEXTURE_2D, textures_.Get(*c.texture.path));
      glBindSampler(0, spriteSampler_);
      wanted = &spriteShader_;
    }
    if (wanted != current) {
      wanted->Use();
      current = wanted;
    }
    if (c.clipped != scissor) {
      scissor = c.clipped;
      if (scissor)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
    }
    if (scissor) glScissor(c.clipX, c.clipY, c.clipWidth, c.clipHeight);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  EndPass();
}

void GlUiRenderer::BeginPass() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlUiRenderer::EndPass() {
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlUiRenderer::WarmUp() {
  BeginPass();
  const UiVertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255},
                            {1, 0, 1, 0, 255, 255, 255, 255},
                            {1, 1, 1, 1, 255, 255, 255, 255},
                            {0, 1, 0, 1, 255, 255, 255, 255}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
  const auto draw = [&](GlShader& shader) {
    shader.Use();
    shader.Set("uScreenSize", 1.0f, 1.0f);
    if (&shader != &solidShader_) shader.Set("uTexture", 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  };
  // Sprites come with sides of a power of two and others, which the rasteriser samples apart.
  const std::vector<unsigned char> pixels(3 * 3 * 4, 0);
  glActiveTexture(GL_TEXTURE0);
  for (auto [w, h] : {std::pair{2, 2}, std::pair{3, 3}, std::pair{3, 2}, std::pair{2, 3}}) {
    const GLuint sprite = GlTextureCache::Make(w, h, pixels.data());
    glBindTexture(GL_TEXTURE_2D, sprite);
    glBindSampler(0, spriteSampler_);
    draw(spriteShader_);
    glDeleteTextures(1, &sprite);
  }
  GLuint page = 0;
  glGenTextures(1, &page);
  glBindTexture(GL_TEXTURE_2D, page);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glBindSampler(0, atlasSampler_);
  draw(textShader_);
  glDeleteTextures(1, &page);
  draw(solidShader_);
  glBindTexture(GL_TEXTURE_2D, 0);
  EndPass();
}

}  // namespace roll
