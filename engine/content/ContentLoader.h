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
  /// (settings/layers.json) into roll::Layers. Replaces a previous loader (tests). The build
  /// tree's generated content, when it exists, is a search folder from the start.
  static void Init(std::filesystem::path contentDir);
  static ContentLoader& Get();
  static bool initialized();
  /// Forgets every template and asset (nothing may use them afterwards).
  static void Shutdown();

  const std::filesystem::path& contentDir() const { return contentDir_; }
  /// Adds a folder searched, after the content folder, for content paths that are not there:
  /// the build's generated content (UI art rasterised at build time).
  void AddSearchDir(std::filesystem::path dir) { searchDirs_.push_back(std::move(dir)); }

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
  /// Where a content path is on disk: inside the content folder, symbolic links followed, else
  /// in the first search folder that has it. A path that is absolute or leads out of the folder
  /// is a ContentError naming the path.
  std::filesystem::path Resolve(const std::string& path) const;
  /// The same without throwing: false, with the reason, for a path that leaves the folder.
  bool TryResolve(const std::string& path, std::filesystem::path& out, std::string& reason) const;
  /// The same for any content folder.
  static bool ResolveInside(const std::filesystem::path& root, const std::string& path, std::filesystem::path& out,
                            std::string& reason);
  /// Reads a whole file on disk: regular files only (a FIFO, device or folder is refused
  /// without waiting on it), up to kMaxFileBytes; `name` names it in errors. Every content file
  /// the engine opens (JSON, images, sounds, fonts) is read through here.
  static std::string ReadDiskFile(const std::filesystem::path& file, const std::string& name);

  /// Limits of one load (a scene, a template with what it places, or one copy of a template):
  /// nesting of objects and template placements, and objects made. Beyond them the load is a
  /// ContentError, so no content can exhaust the stack or the memory.
  static constexpr int kMaxDepth = 128;
  static constexpr int kMaxObjects = 100000;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

private:
  explicit ContentLoader(std::filesystem::path contentDir);
  void LoadLayers();
  [[noreturn]] static void ThrowWrongAssetType(const std::string& path, Asset* asset, const std::type_info& wanted);
  static std::string Key(const std::string& path);

  friend class JsonTemplate;
  friend class ObjectReader;

  /// Marks a load under way; the outermost one starts the count of objects made.
  struct LoadScope {
    explicit LoadScope(ContentLoader& l) : loader(l) {
      if (loader.loads_++ == 0) loader.objectsBuilt_ = 0;
    }
    ~LoadScope() { --loader.loads_; }
    ContentLoader& loader;
  };

  std::filesystem::path contentDir_;
  std::vector<std::filesystem::path> searchDirs_;
  std::map<std::string, std::unique_ptr<JsonTemplate>> templates_;  // loaded, or loading
  std::map<std::string, std::unique_ptr<Asset>> assets_;            // loaded, or loading
  /// Templates being built or loaded right now, outermost first: one met again through a
  /// placement or a template field is a cycle.
  std::vector<std::string> buildChain_;
  int depth_ = 0;         // nesting of the load under way
  int loads_ = 0;         // loads under way (nested ones included)
  int objectsBuilt_ = 0;  // objects made by the outermost load under way
};

}  // namespace roll
