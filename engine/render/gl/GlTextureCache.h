#pragma once

// Private to the renderer.

#include "engine/platform/GlApi.h"

#include <string>
#include <unordered_map>

namespace roll {

/// PNG textures by content path, loaded with stb_image on first use and kept while the renderer
/// lives. A texture that cannot be loaded is reported once and drawn plain white.
class GlTextureCache {
public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The texture for a content path; the 1×1 white texture for "" or a file that failed.
  GLuint Get(const std::string& path);
  GLuint white() const { return white_; }
  /// A texture of RGBA pixels (bottom row first) made as a loaded one is: mipmapped, repeated.
  /// The caller deletes it.
  static GLuint Make(int width, int height, const unsigned char* rgba);

private:
  GLuint Load(const std::string& path);

  GLuint white_ = 0;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace roll
