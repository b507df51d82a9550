// A font file's bytes opened as a face (FreeType and HarfBuzz), then asked for characters,
// shaped and rasterised, as a font asset's faces are: a face opens and draws or is refused with
// a reason, never a crash.
#include "engine/ui/FontFace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  std::unique_ptr<roll::FontFace> face =
      roll::FontFace::FromMemory("fuzz.ttf", std::string(reinterpret_cast<const char*>(data), size), &reason);
  if (!face) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  const std::u32string text = U"Av fi \u00E9 \u05E9\u05DC 42 \u4F60 \U0001F600";
  for (char32_t c : text) (void)face->HasCharacter(c);
  std::vector<roll::ShapedGlyph> glyphs;
  face->Shape(text, 0, text.size(), false, 0, glyphs);
  face->Shape(text, 6, 3, true, 0, glyphs);
  int drawn = 0;
  for (const roll::ShapedGlyph& g : glyphs) {
    if (g.cluster >= text.size()) __builtin_trap();  // clusters index the text shaped
    roll::GlyphBitmap bitmap;
    if (drawn < 4 && face->Rasterize(g.glyph, 12 + 20 * drawn, bitmap)) {
      ++drawn;
      if (bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        __builtin_trap();
    }
  }
  return 0;
}
