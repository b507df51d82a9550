#include "engine/ui/FontLocator.h"

#include "engine/content/ContentLoader.h"
#include "engine/ui/Font.h"

#include <system_error>

namespace roll {

std::vector<std::filesystem::path> FontLocator::Roots() {
  namespace fs = std::filesystem;
  std::vector<fs::path> roots;
  if (ContentLoader::initialized()) {
    const fs::path content = ContentLoader::Get().contentDir() / kContentFonts;
    std::error_code ec;
    if (fs::is_directory(content, ec)) roots.push_back(content);
  }
  roots.emplace_back(kSystemFonts);
  return roots;
}

std::string FontLocator::Find(const std::string& face, std::string& reason) {
  namespace fs = std::filesystem;
  fs::path p = fs::path(face).lexically_normal();
  const fs::path system(kSystemFonts);
  if (p.is_absolute()) {
    const fs::path relative = p.lexically_relative(system);
    if (!relative.empty() && *relative.begin() != "..") p = relative;
  }
  std::string searched;
  for (const fs::path& root : Roots()) {
    std::string why;
    const std::string file = Font::FaceFile(p.generic_string(), why, root);
    if (!file.empty()) {
      std::error_code ec;
      if (fs::exists(file, ec)) return file;
    }
    searched += (searched.empty() ? "" : " nor ") + root.string();
  }
  reason = "the face '" + face + "' is in neither " + searched;
  if (searched.find(" nor ") == std::string::npos) reason = "the face '" + face + "' is not under " + searched;
  return {};
}

}  // namespace roll
