#include "engine/content/JsonSceneSource.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"

namespace roll {
namespace {
const char* kIndex = "scenes/index.json";
}

JsonSceneSource::JsonSceneSource(const std::filesystem::path& contentDir) {
  std::filesystem::path indexPath;
  std::string reason;
  if (!ContentLoader::ResolveInside(contentDir, kIndex, indexPath, reason)) throw ContentError(kIndex, "", reason);
  auto file = JsonFile::Parse(ContentLoader::ReadDiskFile(indexPath, kIndex), kIndex);
  const auto& root = file->root;
  if (!root.is_object()) file->Fail("", "wrong type: the scene index is a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "scenes")
      file->Fail(ChildPointer("", it.key()), "unknown field '" + it.key() + "' of the scene index");
  auto scenes = root.find("scenes");
  if (scenes == root.end() || !scenes->is_array())
    file->Fail("/scenes", "wrong type: \"scenes\" is an array of content paths");
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const auto& s = (*scenes)[i];
    std::string at = ChildPointer("/scenes", i);
    if (!s.is_string()) file->Fail(at, "wrong type: a scene is given by its content path");
    std::string path = s.get<std::string>();
    std::filesystem::path disk;
    if (!ContentLoader::ResolveInside(contentDir, path, disk, reason)) file->Fail(at, reason);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(disk, ec)) file->Fail(at, "missing file '" + path + "'");
    paths_.push_back(path);
  }
}

std::string JsonSceneSource::NameOf(int buildIndex) const {
  return std::filesystem::path(PathOf(buildIndex)).stem().string();
}

std::string JsonSceneSource::PathOf(int buildIndex) const {
  // An index out of range gives an empty path, and so an empty name from `NameOf`.
  if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
  return paths_[static_cast<std::size_t>(buildIndex)];
}

void JsonSceneSource::Build(Scene& scene, int buildIndex) {
  ContentLoader::Get().BuildSceneFile(PathOf(buildIndex), scene);
}

}  // namespace roll
