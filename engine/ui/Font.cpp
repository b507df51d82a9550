/*
 * Turns a list of face paths into the ordered chain of opened faces. `SetFaces` stores the paths
 * and runs `Validate`, which resolves each one under the font folder and has `FontFace` open it.
 * The chain only borrows those faces, so it must not be used after they are closed.
 */
#include "engine/ui/Font.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"

#include <filesystem>

namespace roll {
namespace {

/// The file of a face path, or "" when the path leaves the font folder.
std::string FontFile(const std::string& face) {
  namespace fs = std::filesystem;
  const fs::path root(Font::kFontRoot);
  fs::path p(face);
  if (p.is_relative()) p = root / p;
  p = p.lexically_normal();
  // Whole path components are compared after `..` is folded away: `../x.ttf` becomes
  // /usr/share/x.ttf, whose relative path starts with `..`.
  const auto rel = p.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return {};
  return p.string();
}

}  // namespace

bool Font::Validate(std::string& reason) {
  chain_.clear();
  if (faces_.empty()) {
    reason = "a font needs at least one face in \"faces\"";
    return false;
  }
  for (const std::string& face : faces_) {
    const std::string file = FontFile(face);
    if (file.empty()) {
      reason = "the face '" + face + "' is not under " + kFontRoot;
      return false;
    }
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
  // Runs once, so a failure is kept as well. The second attempt starts clean because `Validate`
  // clears the chain first.
  static const Font* font = []() -> const Font* {
    static Font f;
    std::string reason;
    if (f.SetFaces({"truetype/dejavu/DejaVuSans.ttf", "truetype/droid/DroidSansFallbackFull.ttf"}, reason) ||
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
