// Font faces are looked up in the content folder's fonts/ first, then in the system's fonts.
#include "engine/content/ContentLoader.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLocator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

using namespace roll;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFace = "truetype/dejavu/DejaVuSans.ttf";

/// A content folder with a layer table and, under fonts/, a copy of DejaVu Sans in its
/// system place and one more face the system does not have.
class FontLocatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(fs::path(FontLocator::kSystemFonts) / kSystemFace))
      GTEST_SKIP() << "DejaVu Sans is not installed (scripts/bootstrap installs it)";
    fs::remove_all(dir);
    fs::create_directories(dir / "settings");
    std::ofstream(dir / "settings/layers.json") << R"({"layers": {"0": "Default"}})";
    fs::create_directories(dir / "fonts/truetype/dejavu");
    fs::copy_file(fs::path(FontLocator::kSystemFonts) / kSystemFace, dir / "fonts" / kSystemFace);
    fs::copy_file(fs::path(FontLocator::kSystemFonts) / kSystemFace, dir / "fonts/truetype/OwnDisplay.ttf");
    ContentLoader::Init(dir);
  }
  void TearDown() override {
    if (ContentLoader::initialized()) ContentLoader::Shutdown();
    fs::remove_all(dir);
  }

  const fs::path dir = fs::temp_directory_path() / ("roll_font_content_" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(FontLocatorTest, TheContentsFontsComeBeforeTheSystems) {
  const fs::path contentFonts = fs::canonical(dir / "fonts");
  const struct {
    std::string face;
    fs::path expected;  // empty: not found
  } cases[] = {
      {kSystemFace, contentFonts / kSystemFace},                                                 // in both
      {std::string(FontLocator::kSystemFonts) + "/" + kSystemFace, contentFonts / kSystemFace},  // absolute
      {"truetype/OwnDisplay.ttf", contentFonts / "truetype/OwnDisplay.ttf"},                     // content only
      {"truetype/dejavu/DejaVuSans-Bold.ttf",
       fs::path(FontLocator::kSystemFonts) / "truetype/dejavu/DejaVuSans-Bold.ttf"},  // system only
      {"truetype/Missing.ttf", {}},
      {"../settings/layers.json", {}},  // out of both folders
  };
  for (const auto& c : cases) {
    std::string reason;
    const std::string file = FontLocator::Find(c.face, reason);
    if (c.expected.empty()) {
      EXPECT_EQ(file, "") << c.face;
      EXPECT_NE(reason.find("is in neither"), std::string::npos) << reason;
    } else if (fs::exists(c.expected)) {
      EXPECT_EQ(fs::path(file), fs::canonical(c.expected)) << c.face << ": " << reason;
    }
  }

  // A font asset names its faces the same way.
  Font font;
  std::string reason;
  ASSERT_TRUE(font.SetFaces({"truetype/OwnDisplay.ttf", kSystemFace}, reason)) << reason;
  EXPECT_EQ(fs::path(font.chain().front()->file()), contentFonts / "truetype/OwnDisplay.ttf");
}

TEST_F(FontLocatorTest, WithoutContentTheSystemsFontsAreAll) {
  ContentLoader::Shutdown();
  ASSERT_EQ(FontLocator::Roots(), std::vector<fs::path>{FontLocator::kSystemFonts});
  std::string reason;
  EXPECT_EQ(FontLocator::Find("truetype/OwnDisplay.ttf", reason), "");
  EXPECT_NE(reason.find("is not under /usr/share/fonts"), std::string::npos) << reason;
  EXPECT_NE(FontLocator::Find(kSystemFace, reason), "") << reason;
}
