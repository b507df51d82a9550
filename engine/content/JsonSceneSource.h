#pragma once

#include "engine/core/SceneManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace roll {

/// The build table of content/scenes/index.json (`{ "scenes": [ "scenes/startup.json", ... ] }`,
/// build index = position), building each scene through the ContentLoader.
class JsonSceneSource : public SceneSource {
public:
  /// Reads the index of a content folder; every listed file must exist (a ContentError
  /// otherwise).
  explicit JsonSceneSource(const std::filesystem::path& contentDir);

  int sceneCount() const override { return static_cast<int>(paths_.size()); }
  /// The file's name without folder and extension ("startup").
  std::string NameOf(int buildIndex) const override;
  /// The content path ("scenes/startup.json").
  std::string PathOf(int buildIndex) const override;
  void Build(Scene& scene, int buildIndex) override;

private:
  std::vector<std::string> paths_;
};

}  // namespace roll
