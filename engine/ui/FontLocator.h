#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace roll {

/// Finds the file of a font face: in the content folder's `fonts/` first, so a build that
/// carries its own fonts (the web build, a phone package) uses them, then in the system's font
/// folder, where the Debian font packages put them. A face is named by its path under either
/// folder (`truetype/dejavu/DejaVuSans.ttf`); an absolute path under the system folder is taken
/// as the same relative path, so the content's copy still comes first.
class FontLocator {
public:
  static constexpr const char* kContentFonts = "fonts";
  static constexpr const char* kSystemFonts = "/usr/share/fonts";

  /// The folders searched, in order: the content folder's `fonts/` (while the content loader
  /// runs and the folder exists), then the system's font folder.
  static std::vector<std::filesystem::path> Roots();
  /// The file of `face` in the first folder that has it, kept inside that folder once every
  /// symbolic link is followed; "" with the reason when no folder has it.
  static std::string Find(const std::string& face, std::string& reason);
};

}  // namespace roll
