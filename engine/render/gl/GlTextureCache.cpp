#include "engine/render/gl/GlTextureCache.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ImageFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace roll {
namespace {

// The next smaller level of an RGBA picture (sides halved, rounded down, at least 1): each texel
// is the bilinear blend of the source at its centre, as a GPU's filtered blit makes it (for even
// sides, the mean of a 2 × 2 block).
std::vector<unsigned char> HalfLevel(const std::vector<unsigned char>& src, int w, int h, int& dw, int& dh) {
  dw = std::max(1, w / 2);
  dh = std::max(1, h / 2);
  std::vector<unsigned char> dst(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
  const auto at = [&](int x, int y, int c) {
    return static_cast<float>(
        src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
            static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < dh; ++y) {
    const float sy = std::clamp((static_cast<float>(y) + 0.5f) * static_cast<float>(h) / static_cast<float>(dh) - 0.5f,
                                0.0f, static_cast<float>(h - 1));
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, h - 1);
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < dw; ++x) {
      const float sx =
          std::clamp((static_cast<float>(x) + 0.5f) * static_cast<float>(w) / static_cast<float>(dw) - 0.5f, 0.0f,
                     static_cast<float>(w - 1));
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, w - 1);
      const float fx = sx - static_cast<float>(x0);
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)) * 4 +
            static_cast<std::size_t>(c)] = static_cast<unsigned char>(std::lround(top + (bottom - top) * fy));
      }
    }
  }
  return dst;
}

}  // namespace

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
  std::filesystem::path file = path;
  if (ContentLoader::initialized()) {
    // Content checks texture paths at load; one set by code is held to the same folder.
    std::string reason;
    if (!ContentLoader::Get().TryResolve(path, file, reason)) {
      log::Error("render", "cannot load texture: {}; drawing it white", reason);
      return white_;
    }
  }
  std::vector<unsigned char> pixels;
  ImageInfo info;
  std::string reason;
  try {
    // GL's first row is the bottom one, so v = 0 is the bottom of the picture.
    if (!ImageFile::Decode(ContentLoader::ReadDiskFile(file, path), true, pixels, info, reason)) {
      log::Error("render", "cannot load texture '{}' ({}); drawing it white", path, reason);
      return white_;
    }
  } catch (const ContentError& e) {
    log::Error("render", "cannot load texture '{}' ({}); drawing it white", path, e.reason());
    return white_;
  }
  int w = info.width, h = info.height;
  // A picture larger than this GPU takes is drawn from the first smaller level that fits.
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  if (most > 0 && (w > most || h > most)) {
    log::Warn("render", "texture '{}' is {}x{} pixels, above this GPU's {}: drawn scaled down", path, w, h, most);
    while (w > most || h > most) {
      int dw = 0, dh = 0;
      pixels = HalfLevel(pixels, w, h, dw, dh);
      w = dw;
      h = dh;
    }
  }
  return Make(w, h, pixels.data());
}

GLuint GlTextureCache::Make(int width, int height, const unsigned char* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The smaller levels are made here rather than by glGenerateMipmap: Mesa's software rasteriser
  // draws them with a blit whose code it compiles for each new shape of picture, tens of
  // milliseconds in the frame that first shows one.
  std::vector<unsigned char> level(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  int w = width, h = height;
  for (GLint i = 1; w > 1 || h > 1; ++i) {
    int dw = 0, dh = 0;
    level = HalfLevel(level, w, h, dw, dh);
    w = dw;
    h = dh;
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace roll
