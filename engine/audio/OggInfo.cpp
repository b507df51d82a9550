/*
 * Works out the format and length of an Ogg Vorbis file from its two ends without decoding audio.
 * The first page supplies channels and rate; a backward search through the tail finds the final
 * page, whose granule position is the number of sample frames. Each failure sets a reason and
 * leaves the caller's info untouched.
 */
#include "engine/audio/OggInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot open the sound file";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);

  unsigned char head[kPageHeader + 255];
  if (!in.read(reinterpret_cast<char*>(head), kPageHeader) || std::memcmp(head, "OggS", 4) != 0) {
    reason = "not an Ogg file (no OggS page at its start)";
    return false;
  }
  const int segments = head[26];
  if (!in.read(reinterpret_cast<char*>(head + kPageHeader), segments)) {
    reason = "the Ogg file is cut short";
    return false;
  }
  std::size_t packet = 0;
  // The segment table lists sizes from 0 to 255, and their sum is the page's data size. Below 30
  // bytes it cannot hold the identification header.
  for (int i = 0; i < segments; ++i) packet += head[kPageHeader + i];
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4), ...
  unsigned char id[30] = {};
  if (packet < sizeof id || !in.read(reinterpret_cast<char*>(id), sizeof id) || id[0] != 1 ||
      std::memcmp(id + 1, "vorbis", 6) != 0) {
    reason = "not Ogg Vorbis (the first packet is no Vorbis identification header)";
    return false;
  }
  WavInfo info;
  // Channels sit at byte 11, after the type (1), the name (6) and the version (4); the rate
  // follows at 12.
  info.channels = id[11];
  info.frequency = static_cast<int>(U32(id + 12));
  info.bitsPerSample = 16;
  // A rate too large for an int turns negative in the cast and is refused here too.
  if (info.channels < 1 || info.frequency < 1) {
    reason = "the Vorbis header gives no channels or no rate";
    return false;
  }

  const std::uint64_t tail = std::min(size, kTailBytes);
  std::vector<unsigned char> end(tail);
  in.seekg(static_cast<std::streamoff>(size - tail));
  if (!in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(tail))) {
    reason = "cannot read the end of the Ogg file";
    return false;
  }
  bool found = false;
  // Starts at the last offset where a whole page header still fits: a 100 byte tail begins at 73.
  // A tail shorter than a header skips the loop.
  for (std::size_t i = tail >= kPageHeader ? tail - kPageHeader + 1 : 0; i-- > 0;) {
    if (std::memcmp(end.data() + i, "OggS", 4) == 0 && (end[i + 5] & 4)) {  // end-of-stream page
      const std::uint64_t granule = U64(end.data() + i + 6);
      // All bits set means that no packet ends on this page, so it carries no usable length and
      // the search goes on.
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
