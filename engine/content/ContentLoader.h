#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

class GameObject;
class JsonTemplate;
struct JsonFile;

/// Loads content files: scenes, object templates and data assets (JSON under the content
/// folder). One per run. Templates and assets are loaded once and kept until `Shutdown`.
/// Every fault in a file is thrown as a ContentError.
class ContentLoader {
public:
  /// Starts the loader on a content folder and reads its layer table
  /// (settings/layers.json) into roll::Layers. Replaces a previous loader (tests).
  static void Init(std::filesystem::path contentDir);
  static ContentLoader& Get();
  static bool initialized();
  /// Forgets every template and asset (nothing may use them afterwards).
  static void Shutdown();

  const std::filesystem::path& contentDir() const { return contentDir_; }

  /// The template in a content path ("templates/fx/bounce.json"), loaded and checked on first
  /// use (nested templates included), then kept for the run.
  ObjectTemplate* LoadTemplate(const std::string& path);
  /// The asset in a content path, loaded and validated on first use, then kept for the run.
  Asset* LoadAsset(const std::string& path);
  /// The same, checked to be a T (a ContentError otherwise).
  template <class T>
  T* LoadAsset(const std::string& path) {
    Asset* a = LoadAsset(path);
    T* t = dynamic_cast<T*>(a);
    if (!t) ThrowWrongAssetType(path, a, typeid(T));
    return t;
  }

  /// Builds a scene file's objects as roots of `scene` and returns them. They stay inert
  /// (no hook runs) until `World::Wake` is given them, as a scene source does. `path` is a
  /// content path, or a path on disk when absolute.
  std::vector<GameObject*> BuildSceneFile(const std::string& path, Scene& scene);
  /// The same from JSON text; `fileName` names it in errors.
  std::vector<GameObject*> BuildSceneText(std::string_view text, const std::string& fileName, Scene& scene);
  /// Opens a scene file as the only loaded scene right now (the persistent scene stays) and
  /// wakes it. `path` is a content path, else a path on disk.
  Scene* LoadSceneFile(const std::string& path);

  /// Reads the JSON of a content path (a ContentError when missing or malformed).
  std::string ReadFile(const std::string& path) const;
  /// The same, parsed.
  std::shared_ptr<const JsonFile> ParseFile(const std::string& path) const;
  /// Where a content path is on disk (absolute paths stay as they are).
  std::filesystem::path Resolve(const std::string& path) const;

private:
  explicit ContentLoader(std::filesystem::path contentDir);
  void LoadLayers();
  [[noreturn]] static void ThrowWrongAssetType(const std::string& path, Asset* asset, const std::type_info& wanted);
  static std::string Key(const std::string& path);

  friend class JsonTemplate;
  friend class ObjectReader;

  std::filesystem::path contentDir_;
  std::map<std::string, std::unique_ptr<JsonTemplate>> templates_;  // loaded, or loading
  std::map<std::string, std::unique_ptr<Asset>> assets_;             // loaded, or loading
  std::vector<std::string> buildChain_;  // templates whose copies are being built, to find cycles
};

}  // namespace roll
