#include "engine/storage/WalCheck.h"

#include <cstdint>

namespace roll {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit picks the byte order of the checksums
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

std::uint32_t LittleEndian(const unsigned char* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | std::uint32_t{p[0]};
}

// SQLite's running checksum: pairs of 32-bit words, in the byte order the log's magic names.
struct Checksum {
  bool bigEndian = false;
  std::uint32_t s1 = 0, s2 = 0;

  void Add(const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      std::uint32_t x0 = bigEndian ? BigEndian(data + i) : LittleEndian(data + i);
      std::uint32_t x1 = bigEndian ? BigEndian(data + i + 4) : LittleEndian(data + i + 4);
      s1 += x0 + s2;
      s2 += x1 + s1;
    }
  }
  bool Matches(const unsigned char* stored) const { return BigEndian(stored) == s1 && BigEndian(stored + 4) == s2; }
};

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return true;
}

}  // namespace

bool IsDamagedWal(std::string_view text, std::string* why) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  if (size == 0) return false;
  if (size < kHeaderSize) return Fail(why, "the log is shorter than its header");

  const std::uint32_t magic = BigEndian(bytes);
  if ((magic & ~1u) != kMagic) return Fail(why, "the log does not start with a log header");
  if (BigEndian(bytes + 4) != kVersion) return Fail(why, "the log header names an unknown version");
  const std::uint32_t pageSize = BigEndian(bytes + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return Fail(why, "the log header names an impossible page size");
  Checksum sum;
  sum.bigEndian = (magic & 1) != 0;
  sum.Add(bytes, 24);
  if (!sum.Matches(bytes + 24)) return Fail(why, "the log header fails its checksum");

  const unsigned char* salts = bytes + 16;
  auto sameGeneration = [&](const unsigned char* frame) {
    return BigEndian(frame + 8) == BigEndian(salts) && BigEndian(frame + 12) == BigEndian(salts + 4);
  };
  const std::size_t frameSize = kFrameHeaderSize + pageSize;
  std::size_t frame = 0;
  for (std::size_t at = kHeaderSize; at + frameSize <= size; at += frameSize, ++frame) {
    const unsigned char* header = bytes + at;
    // Frames of an earlier generation of the log (other salts) end the log: nothing is lost.
    if (!sameGeneration(header)) return false;
    Checksum next = sum;
    next.Add(header, 8);
    next.Add(header + kFrameHeaderSize, pageSize);
    if (BigEndian(header) != 0 && next.Matches(header + 16)) {
      sum = next;
      continue;
    }
    // A broken frame. It is the torn tail of the last write unless a later transaction of
    // this generation follows the end of the broken one.
    bool brokenEnded = false;
    for (std::size_t later = at; later + frameSize <= size; later += frameSize) {
      const unsigned char* h = bytes + later;
      if (!sameGeneration(h)) break;
      if (brokenEnded) return Fail(why, "frame " + std::to_string(frame) + " fails its checksum before later writes");
      if (BigEndian(h + 4) != 0) brokenEnded = true;
    }
    return false;
  }
  return false;
}

}  // namespace roll
