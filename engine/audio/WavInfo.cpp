#include "engine/audio/WavInfo.h"

#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace roll {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The lowest byte comes first, as RIFF stores numbers, whatever the machine's own order: bytes 44
// AC 00 00 give 44100. The top byte is made unsigned before its shift, since 0x80 or more shifted
// by 24 does not fit an int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool WavInfo::Read(const std::filesystem::path& file, WavInfo& out, std::string& reason) {
  std::string bytes;
  try {
    bytes = ContentLoader::ReadDiskFile(file, file.string());
  } catch (const ContentError& e) {
    reason = e.reason();
    return false;
  }
  return Parse(bytes, out, reason);
}

bool WavInfo::Parse(std::string_view bytes, WavInfo& out, std::string& reason) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint64_t fileSize = bytes.size();
  const unsigned char* riff = data;
  if (fileSize < 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file (no RIFF WAVE header)";
    return false;
  }

  WavInfo info;
  bool haveFormat = false;
  std::uint16_t blockAlign = 0;
  std::uint64_t pos = 12;
  while (pos + 8 <= fileSize) {
    const unsigned char* header = data + pos;
    const std::uint32_t size = U32(header + 4);
    const std::uint64_t body = pos + 8;

    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (size < 16 || body + size > fileSize) {
        reason = "the format chunk is cut short";
        return false;
      }
      std::array<unsigned char, 40> fmt{};
      std::memcpy(fmt.data(), data + body, std::min<std::size_t>(size, fmt.size()));
      std::uint16_t tag = U16(&fmt[0]);
      info.channels = U16(&fmt[2]);
      info.frequency = static_cast<int>(U32(&fmt[4]));
      blockAlign = U16(&fmt[12]);
      info.bitsPerSample = U16(&fmt[14]);
      // The extensible format names the real one in the first two bytes of its sub-format GUID.
      if (tag == kFormatExtensible) tag = size >= 40 ? U16(&fmt[24]) : 0;
      if (tag == kFormatPcm && (info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24 ||
                                info.bitsPerSample == 32)) {
        info.encoding = Encoding::Pcm;
      } else if (tag == kFormatFloat && (info.bitsPerSample == 32 || info.bitsPerSample == 64)) {
        info.encoding = Encoding::Float;
      } else {
        reason = "unsupported sample format (tag " + std::to_string(tag) + ", " + std::to_string(info.bitsPerSample) +
                 " bits); use PCM or float";
        return false;
      }
      if (info.channels < 1 || info.frequency < 1 || blockAlign != info.channels * info.bitsPerSample / 8) {
        reason = "the format chunk is inconsistent (" + std::to_string(info.channels) + " channels, " +
                 std::to_string(info.frequency) + " Hz, " + std::to_string(blockAlign) + " bytes a frame)";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) {
        reason = "the samples come before the format chunk";
        return false;
      }
      if (body + size > fileSize) {
        reason =
            "the samples are cut short (" + std::to_string(fileSize - body) + " of " + std::to_string(size) + " bytes)";
        return false;
      }
      info.dataOffset = body;
      info.dataBytes = size;
      info.frames = size / blockAlign;
      out = info;
      return true;
    }
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  reason = haveFormat ? "no samples (no data chunk)" : "no format chunk";
  return false;
}

}  // namespace roll
