#include "engine/content/ImageFile.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace roll;

namespace {

void Append(void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); }

std::string Png(int w, int h, const std::vector<unsigned char>& rgba) {
  std::string out;
  stbi_write_png_to_func(&Append, &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

std::string Png(int w, int h) {
  return Png(w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 200));
}

/// A PNG whose header says `w` × `h` (the rest of the file is a stub).
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string s = Png(1, 1);
  for (int i = 0; i < 4; ++i) {
    s[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    s[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return s;
}

}  // namespace

TEST(ImageFile, DecodesRgbaTopOrBottomRowFirst) {
  // 1 × 2: a red pixel over a blue one.
  const std::string png = Png(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
  std::vector<unsigned char> rgba;
  ImageInfo info;
  std::string reason;
  ASSERT_TRUE(ImageFile::Decode(png, false, rgba, info, reason)) << reason;
  EXPECT_EQ(info.width, 1);
  EXPECT_EQ(info.height, 2);
  ASSERT_EQ(rgba.size(), 8u);
  EXPECT_EQ(rgba[0], 255);
  ASSERT_TRUE(ImageFile::Decode(png, true, rgba, info, reason)) << reason;
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[2], 255);
}

TEST(ImageFile, RefusesWhatIsNotAPictureOrTooLargeWithAPlainReason) {
  std::string strangeChunk = Png(4, 4);
  // The first chunk after the header given a type of control bytes, as a damaged file has.
  const std::size_t chunk = 8 + 25;
  strangeChunk.replace(chunk + 4, 4, "\x01\x02\x1b[");
  std::string cut = Png(64, 64);
  cut.resize(cut.size() / 2);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"30000 square", PngHeader(30000, 30000), "30000x30000 pixels; at most 16384 on a side"},
      {"one too wide", Png(ImageFile::kMaxSide + 1, 1), "16385x1 pixels"},
      {"too many pixels", PngHeader(16384, 16384), "16384x16384 pixels"},
      {"no pixels", PngHeader(0, 5), "no pixels"},
      {"not a picture", "hello", "not a picture"},
      {"empty", "", "not a picture"},
      {"odd chunk", strangeChunk, "damaged picture"},
      {"cut short", cut, "damaged picture"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> rgba;
    ImageInfo info;
    std::string reason;
    EXPECT_FALSE(ImageFile::Decode(c.bytes, false, rgba, info, reason)) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    for (unsigned char ch : reason) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << c.name << ": " << reason;
  }
  // The widest picture allowed reads.
  ImageInfo info;
  std::string reason;
  EXPECT_TRUE(ImageFile::ReadInfo(Png(ImageFile::kMaxSide, 1), info, reason)) << reason;
}
