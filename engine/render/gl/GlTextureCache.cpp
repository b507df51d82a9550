#include "engine/render/gl/GlTextureCache.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"

#include <stb_image.h>

namespace roll {

GlTextureCache::GlTextureCache() {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [path, id] : textures_)
    if (id != white_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const std::string& path) {
  if (path.empty()) return white_;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  GLuint id = Load(path);
  textures_.emplace(path, id);
  return id;
}

GLuint GlTextureCache::Load(const std::string& path) {
  std::string file = path;
  if (ContentLoader::initialized()) {
    // Content checks texture paths at load; one set by code is held to the same folder.
    std::filesystem::path disk;
    std::string reason;
    if (!ContentLoader::Get().TryResolve(path, disk, reason)) {
      log::Error("render", "cannot load texture: {}; drawing it white", reason);
      return white_;
    }
    file = disk.string();
  }
  int w = 0, h = 0, channels = 0;
  // GL's first row is the bottom one, so v = 0 is the bottom of the picture.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log::Error("render", "cannot load texture '{}' ({}); drawing it white", file, stbi_failure_reason());
    return white_;
  }
  const GLuint id = Make(w, h, pixels);
  stbi_image_free(pixels);
  return id;
}

GLuint GlTextureCache::Make(int width, int height, const unsigned char* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace roll
