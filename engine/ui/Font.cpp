#include "engine/ui/Font.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLocator.h"

#include <filesystem>

namespace roll {

std::string Font::FaceFile(const std::string& face, std::string& reason, const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  fs::path p = fs::path(face).lexically_normal();
  if (p.is_absolute()) p = p.lexically_relative(root);
  fs::path file;
  std::string why;
  if (p.empty() || *p.begin() == ".." || !ContentLoader::ResolveInside(root, p.generic_string(), file, why)) {
    reason = "the face '" + face + "' is not under " + root.string();
    return {};
  }
  return file.string();
}

bool Font::Validate(std::string& reason) {
  chain_.clear();
  if (faces_.empty()) {
    reason = "a font needs at least one face in \"faces\"";
    return false;
  }
  for (const std::string& face : faces_) {
    const std::string file = FontLocator::Find(face, reason);
    if (file.empty()) return false;
    std::string why;
    FontFace* f = FontFace::Open(file, &why);
    if (!f) {
      reason = why + " (is its font package installed? scripts/bootstrap installs them)";
      return false;
    }
    chain_.push_back(f);
  }
  return true;
}

bool Font::SetFaces(std::vector<std::string> faces, std::string& reason) {
  faces_ = std::move(faces);
  return Validate(reason);
}

const Font* Font::Default() {
  static const Font* font = []() -> const Font* {
    static Font f;
    std::string reason;
    if (f.SetFaces({"truetype/dejavu/DejaVuSans.ttf", "truetype/droid/DroidSansFallbackFull.ttf", kEmojiFace},
                   reason) ||
        f.SetFaces({"truetype/dejavu/DejaVuSans.ttf", "truetype/droid/DroidSansFallbackFull.ttf"}, reason) ||
        f.SetFaces({"truetype/dejavu/DejaVuSans.ttf"}, reason))
      return &f;
    log::Error("ui", "no default font: {}", reason);
    return nullptr;
  }();
  return font;
}

void Font::Reflect(TypeBuilder<Font>& t) { t.Field("faces", &Font::faces_).NonEmpty(); }

ROLL_ASSET(Font, roll::Asset)

}  // namespace roll
