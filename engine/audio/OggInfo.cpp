#include "engine/audio/OggInfo.h"

#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace roll {
namespace {

// Reads little-endian bytes: 0x44, 0xAC, 0, 0 gives 44100. The top byte is widened to unsigned
// first so that its shift cannot run into an int's sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint64_t U64(const unsigned char* p) { return U32(p) | (std::uint64_t(U32(p + 4)) << 32); }

// Page header: "OggS", version, type, granule (8), serial (4), sequence (4), CRC (4),
// segment count, then the segment table.
constexpr std::size_t kPageHeader = 27;
// The last page of a stream is well within this many bytes of its end (a page holds at most
// 255 × 255 bytes of data).
constexpr std::uint64_t kTailBytes = 70000;

}  // namespace

bool ReadOggInfo(const std::filesystem::path& file, WavInfo& out, std::string& reason) {
  std::string bytes;
  try {
    bytes = ContentLoader::ReadDiskFile(file, file.string());
  } catch (const ContentError& e) {
    reason = e.reason();
    return false;
  }
  return ParseOggInfo(bytes, out, reason);
}

bool ParseOggInfo(std::string_view bytes, WavInfo& out, std::string& reason) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t size = bytes.size();
  const unsigned char* head = data;
  if (size < kPageHeader || std::memcmp(head, "OggS", 4) != 0) {
    reason = "not an Ogg file (no OggS page at its start)";
    return false;
  }
  const int segments = head[26];
  if (size < kPageHeader + static_cast<std::uint64_t>(segments)) {
    reason = "the Ogg file is cut short";
    return false;
  }
  std::size_t packet = 0;
  for (int i = 0; i < segments; ++i) packet += head[kPageHeader + i];
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4), ...
  const std::uint64_t idAt = kPageHeader + static_cast<std::uint64_t>(segments);
  const unsigned char* id = data + idAt;
  if (packet < 30 || size < idAt + 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    reason = "not Ogg Vorbis (the first packet is no Vorbis identification header)";
    return false;
  }
  WavInfo info;
  info.channels = id[11];
  info.frequency = static_cast<int>(U32(id + 12));
  info.bitsPerSample = 16;
  if (info.channels < 1 || info.frequency < 1) {
    reason = "the Vorbis header gives no channels or no rate";
    return false;
  }

  const std::uint64_t tail = std::min(size, kTailBytes);
  const unsigned char* end = data + (size - tail);
  bool found = false;
  for (std::size_t i = tail >= kPageHeader ? tail - kPageHeader + 1 : 0; i-- > 0;) {
    if (std::memcmp(end + i, "OggS", 4) == 0 && (end[i + 5] & 4)) {  // end-of-stream page
      const std::uint64_t granule = U64(end + i + 6);
      if (granule != ~std::uint64_t{0}) {
        info.frames = granule;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    reason = "the Ogg file has no last page (cut short?)";
    return false;
  }
  out = info;
  return true;
}

}  // namespace roll
