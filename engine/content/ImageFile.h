#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

/// The size of a picture, from its header.
struct ImageInfo {
  int width = 0, height = 0;
  int channels = 0;  // in the file; decoding always gives RGBA
};

/// Picture files for sprites and textures (PNG, and what else stb_image reads). Files are read
/// by the content rules (`ContentLoader::ReadDiskFile`); a picture wider or higher than
/// `kMaxSide`, or larger than `kMaxPixels`, is refused: no GPU takes it, and its pixels alone
/// would fill a phone's memory.
/// Reasons never hold the file's raw bytes.
class ImageFile {
public:
  static constexpr int kMaxSide = 16384;
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;  // 8192 × 8192

  /// The header of the picture in `bytes`; false, with the reason, for what is not a picture or
  /// is too large.
  static bool ReadInfo(std::string_view bytes, ImageInfo& out, std::string& reason);
  /// The whole picture as 8-bit RGBA, top row first or, with `bottomRowFirst`, as OpenGL wants
  /// it; false, with the reason, when it is not a picture, too large, or damaged.
  static bool Decode(std::string_view bytes, bool bottomRowFirst, std::vector<unsigned char>& rgba, ImageInfo& out,
                     std::string& reason);
  /// Reads and decodes a file once (the verdict is kept for the run), so content can refuse a
  /// damaged picture when it loads, naming its file, rather than draw it wrong later.
  static bool Check(const std::filesystem::path& file, ImageInfo& out, std::string& reason);
};

}  // namespace roll
