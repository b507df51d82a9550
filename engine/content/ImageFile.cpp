#include "engine/content/ImageFile.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <tuple>

namespace roll {
namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

/// stb_image names a PNG chunk it does not know by its raw type bytes: keep printable ones.
std::string Reason(const char* why) {
  std::string out;
  for (const char* c = why ? why : "unknown fault"; *c; ++c)
    out += static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x7F ? *c : '?';
  return out;
}

bool SizeFits(std::uint64_t w, std::uint64_t h, std::string& reason) {
  if (w == 0 || h == 0) {
    reason = "the picture has no pixels (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    return false;
  }
  if (w > ImageFile::kMaxSide || h > ImageFile::kMaxSide || w * h > ImageFile::kMaxPixels) {
    reason = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
             std::to_string(ImageFile::kMaxSide) + " on a side and " + std::to_string(ImageFile::kMaxPixels) +
             " in all";
    return false;
  }
  return true;
}

}  // namespace

bool ImageFile::ReadInfo(std::string_view bytes, ImageInfo& out, std::string& reason) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // A PNG says its size in the header chunk that must come first; read here, so a picture too
  // large for stb_image is named as such rather than as "unknown image type".
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(data, kPng, 8) == 0) {
    if (bytes.size() < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) {
      reason = "a damaged PNG (no header chunk)";
      return false;
    }
    if (!SizeFits(BigEndian32(data + 16), BigEndian32(data + 20), reason)) return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    reason = "the file is too large";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels)) {
    reason = "not a picture stb_image reads (" + Reason(stbi_failure_reason()) + ")";
    return false;
  }
  if (!SizeFits(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), reason)) return false;
  out = {w, h, channels};
  return true;
}

bool ImageFile::Decode(std::string_view bytes, bool bottomRowFirst, std::vector<unsigned char>& rgba, ImageInfo& out,
                       std::string& reason) {
  ImageInfo info;
  if (!ReadInfo(bytes, info, reason)) return false;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    reason = "a damaged picture (" + Reason(stbi_failure_reason()) + ")";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  rgba.resize(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + row * static_cast<std::size_t>(bottomRowFirst ? h - 1 - y : y),
                pixels + row * static_cast<std::size_t>(y), row);
  stbi_image_free(pixels);
  out = {w, h, channels};
  return true;
}

bool ImageFile::Check(const std::filesystem::path& file, ImageInfo& out, std::string& reason) {
  struct Verdict {
    ImageInfo info;
    std::string reason;  // empty: the picture reads
  };
  // Keyed by the file's size and time too, so a file written anew is read anew.
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  const auto size = std::filesystem::file_size(file, ec);
  const auto key =
      std::make_tuple(file.string(), static_cast<long long>(time), static_cast<unsigned long long>(ec ? 0 : size));
  static std::map<decltype(key), Verdict> verdicts;
  auto it = verdicts.find(key);
  if (it == verdicts.end()) {
    Verdict v;
    try {
      const std::string bytes = ContentLoader::ReadDiskFile(file, file.string());
      std::vector<unsigned char> rgba;
      if (!Decode(bytes, false, rgba, v.info, v.reason) && v.reason.empty()) v.reason = "a damaged picture";
    } catch (const ContentError& e) {
      v.reason = e.reason();
    }
    it = verdicts.emplace(key, std::move(v)).first;
  }
  if (!it->second.reason.empty()) {
    reason = it->second.reason;
    return false;
  }
  out = it->second.info;
  return true;
}

}  // namespace roll
