// A picture file's bytes through the header reader and the decoder, as sprites and textures are
// read: a picture decodes to its size in RGBA or is refused with a plain reason, never a crash.
#include "engine/content/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  roll::ImageInfo header;
  std::string reason;
  const bool readable = roll::ImageFile::ReadInfo(bytes, header, reason);
  std::vector<unsigned char> rgba;
  roll::ImageInfo info;
  std::string why;
  if (roll::ImageFile::Decode(bytes, size % 2 == 1, rgba, info, why)) {
    // What decodes has a header that reads, keeps to the limits and fills its pixels.
    if (!readable || info.width != header.width || info.height != header.height) __builtin_trap();
    if (info.width < 1 || info.height < 1 || info.width > roll::ImageFile::kMaxSide ||
        info.height > roll::ImageFile::kMaxSide)
      __builtin_trap();
    if (rgba.size() != static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4)
      __builtin_trap();
  } else {
    if (why.empty()) __builtin_trap();
    for (unsigned char c : why)
      if (c < 0x20 || c == 0x7F) __builtin_trap();  // no raw bytes in a message
  }
  return 0;
}
