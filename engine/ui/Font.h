#pragma once

#include "engine/content/Asset.h"

#include <filesystem>
#include <string>
#include <vector>

namespace roll {

template <class>
class TypeBuilder;
class FontFace;

/// A font for text labels: a chain of font files, tried in order for each character, so a
/// display font can leave accents, scripts and CJK it lacks to the fonts after it. A
/// character none of them has draws as a box. Content file:
///
///     { "type": "Font", "faces": ["/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
///                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"] }
///
/// A face is found by `FontLocator`: in the content folder's fonts/ first, then in the system's
/// font packages under /usr/share/fonts (a path relative to either, or absolute under the
/// system's).
class Font final : public Asset {
public:
  static constexpr const char* kFontRoot = "/usr/share/fonts";
  /// Emoji and symbols (Symbola, from fonts-symbola: outlines, drawn in the text's colour), the
  /// last face of the game's fonts, so a name with emoji shows them rather than boxes.
  static constexpr const char* kEmojiFace = "truetype/ancient-scripts/Symbola_hint.ttf";

  const std::vector<FontFace*>& chain() const { return chain_; }

  /// DejaVu Sans with the CJK and emoji fallbacks, for labels without a font; null when the fonts are
  /// not installed (a logged error; such labels draw nothing).
  static const Font* Default();

  /// The file of a face path: inside `root` once every symbolic link is followed, as content
  /// paths are kept inside the content folder; "" with the reason otherwise.
  static std::string FaceFile(const std::string& face, std::string& reason,
                              const std::filesystem::path& root = kFontRoot);

  /// Opens every face; fails on a path outside the font folder or a file FreeType cannot read.
  bool Validate(std::string& reason) override;
  /// Builds a font from code (tests); false with the reason like `Validate`.
  bool SetFaces(std::vector<std::string> faces, std::string& reason);

  /// Content fields: "faces".
  static void Reflect(TypeBuilder<Font>& t);

private:
  std::vector<std::string> faces_;
  std::vector<FontFace*> chain_;
};

}  // namespace roll
