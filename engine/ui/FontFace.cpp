#include "engine/ui/FontFace.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <map>

namespace roll {
namespace {

// The library is never shut down, so faces still in the static map can be closed at exit.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) log::Error("ui", "FreeType cannot start; text will not show");
    return lib;
  }();
  return library;
}

std::map<std::string, std::unique_ptr<FontFace>>& Faces() {
  static std::map<std::string, std::unique_ptr<FontFace>> faces;
  return faces;
}

}  // namespace

struct FontFace::Impl {
  std::string bytes;  // the font file; FreeType and HarfBuzz read it in place
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  hb_buffer_t* buffer = nullptr;
  float upem = 1000;
  int sizeSet = 0;
  // Also cleans up after an `Open` that fails halfway, hence the null checks.
  ~Impl() {
    if (buffer) hb_buffer_destroy(buffer);
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
  }
};

FontFace::~FontFace() = default;

FontFace* FontFace::Open(const std::string& file, std::string* error) {
  auto& faces = Faces();
  if (auto it = faces.find(file); it != faces.end()) return it->second.get();
  // Read by the content rules (a regular file of bounded size): FreeType opening a FIFO itself
  // would wait for ever.
  std::string bytes;
  try {
    bytes = ContentLoader::ReadDiskFile(file, file);
  } catch (const ContentError& e) {
    if (error) *error = "cannot read the font file '" + file + "': " + e.reason();
    return nullptr;
  }
  std::unique_ptr<FontFace> face = FromMemory(file, std::move(bytes), error);
  if (!face) return nullptr;
  FontFace* raw = face.get();
  faces.emplace(file, std::move(face));
  return raw;
}

std::unique_ptr<FontFace> FontFace::FromMemory(const std::string& name, std::string bytes, std::string* error) {
  FT_Library lib = Library();
  if (!lib) {
    if (error) *error = "FreeType did not start";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  const auto* data = reinterpret_cast<const FT_Byte*>(impl->bytes.data());
  if (FT_New_Memory_Face(lib, data, static_cast<FT_Long>(impl->bytes.size()), 0, &impl->ft) != 0 || !impl->ft) {
    impl->ft = nullptr;
    if (error) *error = "FreeType cannot read the font file '" + name + "'";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->ft)) {
    if (error) *error = "the font file '" + name + "' has no outlines";
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create(impl->bytes.data(), static_cast<unsigned>(impl->bytes.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  impl->upem = static_cast<float>(std::max(1u, hb_face_get_upem(hbFace)));
  impl->hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Positions come out in font units; dividing by the units per em gives em.
  hb_font_set_scale(impl->hb, static_cast<int>(impl->upem), static_cast<int>(impl->upem));
  impl->buffer = hb_buffer_create();

  std::unique_ptr<FontFace> face(new FontFace());
  const FT_Face ft = impl->ft;
  const float upem = static_cast<float>(std::max<FT_UShort>(1, ft->units_per_EM));
  face->ascender_ = static_cast<float>(ft->ascender) / upem;
  face->descender_ = static_cast<float>(ft->descender) / upem;
  face->lineHeight_ = std::max(static_cast<float>(ft->height) / upem, face->ascender_ - face->descender_);
  face->file_ = name;
  face->impl_ = std::move(impl);
  return face;
}

void FontFace::CloseAll() { Faces().clear(); }

bool FontFace::HasCharacter(char32_t cp) const { return FT_Get_Char_Index(impl_->ft, cp) != 0; }

void FontFace::Shape(const std::u32string& text, std::size_t start, std::size_t length, bool rightToLeft,
                     std::uint32_t script, std::vector<ShapedGlyph>& out) const {
  hb_buffer_t* buf = impl_->buffer;
  hb_buffer_reset(buf);
  // Keeps a combining mark in its own cluster where it can, instead of merging it with its base.
  hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // The whole text is passed so letters at the run's edges can join with their context. Clusters
  // therefore index `text`, not the run.
  hb_buffer_add_codepoints(buf, reinterpret_cast<const hb_codepoint_t*>(text.data()), static_cast<int>(text.size()),
                           static_cast<unsigned>(start), static_cast<int>(length));
  hb_buffer_set_direction(buf, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (script) hb_buffer_set_script(buf, static_cast<hb_script_t>(script));
  // Fills in only what is still unset, so it must follow the direction and script.
  hb_buffer_guess_segment_properties(buf);
  hb_shape(impl_->hb, buf, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  const float inv = 1.0f / impl_->upem;
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    // Glyph 0 is the font's missing glyph.
    g.face = info[i].codepoint == 0 ? nullptr : this;
    g.glyph = info[i].codepoint;
    g.cluster = info[i].cluster;
    g.advance = static_cast<float>(pos[i].x_advance) * inv;
    g.xOffset = static_cast<float>(pos[i].x_offset) * inv;
    g.yOffset = static_cast<float>(pos[i].y_offset) * inv;
    out.push_back(g);
  }
}

bool FontFace::Rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const {
  FT_Face ft = impl_->ft;
  // The size belongs to the FreeType face, so it is set again only when it changes.
  if (impl_->sizeSet != pixelSize) {
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    impl_->sizeSet = pixelSize;
  }
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  // Blank glyphs such as a space end here, with `out` untouched.
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return false;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch means the bottom row is stored first: of 3 rows, y = 0 reads stored row 2.
    // Rows may be padded, so each is copied separately.
    const unsigned char* row =
        bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (out.height - 1 - y) * (-bm.pitch);
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return true;
}

}  // namespace roll
