#include "engine/content/ContentLoader.h"

#include "engine/content/JsonFile.h"
#include "engine/content/JsonTemplate.h"
#include "engine/content/ObjectReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace roll {
namespace {

// Holds null until Init stores a loader and again after Shutdown.
std::unique_ptr<ContentLoader>& Instance() {
  static std::unique_ptr<ContentLoader> loader;
  return loader;
}

const char* kLayersFile = "settings/layers.json";

}  // namespace

ContentLoader::ContentLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

// Registry problems are logged and do not stop the start. The generated folder is added before the
// layers are loaded, so the layer table may come from there too. The loader is stored last: if the
// layer table throws, an earlier loader stays in place.
void ContentLoader::Init(std::filesystem::path contentDir) {
  for (const std::string& p : TypeRegistry::Problems()) log::Error("content", "{}", p);
  std::unique_ptr<ContentLoader> loader(new ContentLoader(std::move(contentDir)));
  if (std::error_code ec; std::filesystem::is_directory(ROLL_GENERATED_CONTENT_DIR, ec))
    loader->AddSearchDir(ROLL_GENERATED_CONTENT_DIR);
  loader->LoadLayers();
  Instance() = std::move(loader);
}

ContentLoader& ContentLoader::Get() {
  ROLL_ASSERT(Instance() != nullptr, "ContentLoader::Get before ContentLoader::Init");
  return *Instance();
}

bool ContentLoader::initialized() { return Instance() != nullptr; }

void ContentLoader::Shutdown() { Instance().reset(); }

// Gives different spellings of a path one cache entry: "assets/./a.json" and "assets/x/../a.json"
// both become "assets/a.json". It works on the text alone and does not look at the disk.
std::string ContentLoader::Key(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

bool ContentLoader::ResolveInside(const std::filesystem::path& root, const std::string& path,
                                  std::filesystem::path& out, std::string& reason) {
  namespace fs = std::filesystem;
  fs::path p(path);
  if (path.empty()) {
    reason = "an empty content path";
    return false;
  }
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
    reason = "'" + path + "' is not a content path: content paths are relative to the content folder";
    return false;
  }
  std::error_code ec;
  fs::path base = fs::weakly_canonical(root, ec);
  if (ec) base = fs::absolute(root, ec).lexically_normal();
  fs::path full = fs::weakly_canonical(base / p, ec);
  if (ec) full = (base / p).lexically_normal();
  // Inside means below the folder itself, after every symbolic link is followed.
  auto b = base.begin(), f = full.begin();
  for (; b != base.end(); ++b, ++f) {
    if (b->empty()) continue;
    if (f == full.end() || *f != *b) {
      reason = "'" + path + "' leads out of the content folder";
      return false;
    }
  }
  out = full;
  return true;
}

// The content folder wins over the search folders. False means the path is not allowed, not that
// the file is absent: when no folder has it, the result is still true and `out` is the place in
// the content folder, so a later read names that file as missing.
bool ContentLoader::TryResolve(const std::string& path, std::filesystem::path& out, std::string& reason) const {
  if (!ResolveInside(contentDir_, path, out, reason)) return false;
  std::error_code ec;
  if (searchDirs_.empty() || std::filesystem::exists(out, ec)) return true;
  // Not in the content folder: the first search folder that has it, each kept to itself.
  for (const std::filesystem::path& dir : searchDirs_) {
    std::filesystem::path found;
    std::string ignored;
    if (ResolveInside(dir, path, found, ignored) && std::filesystem::exists(found, ec)) {
      out = found;
      return true;
    }
  }
  return true;
}

std::filesystem::path ContentLoader::Resolve(const std::string& path) const {
  std::filesystem::path out;
  std::string reason;
  if (!TryResolve(path, out, reason)) throw ContentError(path, "", reason);
  return out;
}

std::string ContentLoader::ReadDiskFile(const std::filesystem::path& file, const std::string& name) {
  // Opened without blocking and then asked what it is, so a FIFO or a device met in place of a
  // file is refused at once instead of waiting for a writer; the file read is the one checked.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    std::error_code ec;
    if (error == ENOENT || error == ENOTDIR || !std::filesystem::exists(file, ec))
      throw ContentError(name, "", "missing file (" + file.string() + ")");
    throw ContentError(name, "", "cannot open " + file.string() + " (" + std::strerror(error) + ")");
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw ContentError(name, "", "not a regular file (" + file.string() + ")");
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
    throw ContentError(
        name, "",
        "file too large (" + std::to_string(info.st_size) + " bytes; at most " + std::to_string(kMaxFileBytes) + ")");
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ContentError(name, "", "cannot read " + file.string() + " (" + std::strerror(errno) + ")");
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxFileBytes) throw ContentError(name, "", "file too large");
  }
  return text;
}

std::string ContentLoader::ReadFile(const std::string& path) const { return ReadDiskFile(Resolve(path), path); }

std::shared_ptr<const JsonFile> ContentLoader::ParseFile(const std::string& path) const {
  return JsonFile::Parse(ReadFile(path), path);
}

void ContentLoader::LoadLayers() {
  auto file = ParseFile(kLayersFile);
  const auto& root = file->root;
  if (!root.is_object()) file->Fail("", "wrong type: the layer table is a JSON object");
  auto it = root.find("layers");
  if (it == root.end()) file->Fail("", "the layer table has no \"layers\"");
  if (!it->is_object()) file->Fail("/layers", "wrong type: \"layers\" maps layer numbers to names");
  Layers::Clear();
  for (auto l = it->begin(); l != it->end(); ++l) {
    std::string at = ChildPointer("/layers", l.key());
    const std::string& key = l.key();
    int layer = -1;
    if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos)
      layer = std::stoi(key);
    if (layer < 0 || layer > 31) file->Fail(at, "'" + key + "' is not a layer number from 0 to 31");
    if (!l->is_string()) file->Fail(at, "wrong type: a layer's name is a string");
    Layers::SetName(layer, l->get<std::string>());
  }
}

ObjectTemplate* ContentLoader::LoadTemplate(const std::string& path) {
  std::string key = Key(path);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();

  auto file = ParseFile(key);
  const auto& root = file->root;
  if (!root.is_object()) file->Fail("", "wrong type: a template file is a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "object")
      file->Fail(ChildPointer("", it.key()), "unknown field '" + it.key() + "' of a template file");
  if (!root.contains("object")) file->Fail("", "the template file has no \"object\"");

  JsonTemplate* tmpl = (templates_[key] = std::make_unique<JsonTemplate>(*this, key, file)).get();
  // One trial build into a scene of its own checks the whole file now, so that later copies
  // cannot fail halfway through a race.
  World& w = World::Get();
  Scene* scratch = w.CreateScene("(template check)", key, -1);
  w.BeginConstruction(scratch);
  try {
    GameObject* copy = tmpl->Build(nullptr);
    // What tags the copy carries, and where.
    std::vector<std::pair<Transform*, std::string>> stack{{copy->transform(), ""}};
    while (!stack.empty()) {
      auto [t, path] = stack.back();
      stack.pop_back();
      if (!t->gameObject()->activeSelf()) continue;
      if (!t->gameObject()->CompareTag("Untagged"))
        tmpl->tagged_.push_back({t->gameObject()->tag(), path, t->childCount()});
      for (int i = t->childCount() - 1; i >= 0; --i) {
        Transform* c = t->GetChild(i);
        stack.push_back({c, path.empty() ? c->gameObject()->name() : path + "/" + c->gameObject()->name()});
      }
    }
  } catch (...) {
    w.EndConstruction();
    w.UnloadScene(scratch);
    templates_.erase(key);
    throw;
  }
  w.EndConstruction();
  w.UnloadScene(scratch);
  return tmpl;
}

Asset* ContentLoader::LoadAsset(const std::string& path) {
  std::string key = Key(path);
  if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();

  auto file = ParseFile(key);
  const auto& root = file->root;
  if (!root.is_object()) file->Fail("", "wrong type: an asset file is a JSON object");
  auto typeIt = root.find("type");
  if (typeIt == root.end()) file->Fail("", "unknown type: the asset file has no \"type\"");
  if (!typeIt->is_string()) file->Fail("/type", "wrong type: \"type\" is an asset type's name");
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || type->category != TypeCategory::Asset)
    file->Fail("/type", "unknown type: no asset type '" + typeName + "'");
  for (const TypeInfo* t = type; t; t = t->base())
    if (t->baseType && !t->base())
      file->Fail("/type", "unknown type: the base of asset type '" + t->name + "' is not registered");
  if (!type->create) file->Fail("/type", "asset type '" + typeName + "' is abstract");

  std::unique_ptr<Object> made = type->create();
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) file->Fail("/type", "type '" + typeName + "' does not make an asset");
  made.release();
  asset->SetName(key);
  asset->path_ = key;
  // Cached before its fields are read, so that assets referring to each other end.
  assets_[key].reset(asset);
  struct Level {
    int& depth;
    ~Level() { --depth; }
  } level{++depth_};
  try {
    if (depth_ > kMaxDepth)
      file->Fail("", "content nested deeper than " + std::to_string(kMaxDepth) + " levels (assets and templates)");
    ObjectReader reader(*this, *file);
    reader.ReadAsset(*type, *asset);
    std::string reason;
    if (!asset->Validate(reason))
      file->Fail("", "broken invariant of an asset: " + (reason.empty() ? std::string("Validate failed") : reason));
  } catch (...) {
    assets_.erase(key);
    throw;
  }
  return asset;
}

// Always throws. A type the registry does not know is shown as "?" for the asset and by its C++
// type name for the wanted one.
void ContentLoader::ThrowWrongAssetType(const std::string& path, Asset* asset, const std::type_info& wanted) {
  const TypeInfo* have = TypeRegistry::TypeOf(asset);
  const TypeInfo* want = TypeRegistry::Find(wanted);
  throw ContentError(path, "/type",
                     "wrong type: the asset is a " + (have ? have->name : std::string("?")) + ", not a " +
                         (want ? want->name : std::string(wanted.name())));
}

std::vector<GameObject*> ContentLoader::BuildSceneFile(const std::string& path, Scene& scene) {
  // An absolute path is a file given on the command line; every other is a content path.
  if (std::filesystem::path(path).is_absolute()) return BuildSceneText(ReadDiskFile(path, path), path, scene);
  std::string name = Key(path);
  return BuildSceneText(ReadFile(name), name, scene);
}

std::vector<GameObject*> ContentLoader::BuildSceneText(std::string_view text, const std::string& fileName,
                                                       Scene& scene) {
  auto file = JsonFile::Parse(std::string(text), fileName);
  const auto& root = file->root;
  if (!root.is_object()) file->Fail("", "wrong type: a scene file is a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects")
      file->Fail(ChildPointer("", it.key()), "unknown field '" + it.key() + "' of a scene file");
  auto objects = root.find("objects");
  if (objects == root.end()) file->Fail("", "the scene file has no \"objects\"");
  if (!objects->is_array()) file->Fail("/objects", "wrong type: \"objects\" is an array of objects");

  World& w = World::Get();
  std::vector<GameObject*> roots;
  LoadScope scope(*this);
  w.BeginConstruction(&scene);
  try {
    ObjectReader reader(*this, *file);
    for (std::size_t i = 0; i < objects->size(); ++i)
      roots.push_back(reader.BuildObject((*objects)[i], ChildPointer("/objects", i), nullptr));
    reader.ResolveReferences(roots);
  } catch (...) {
    w.EndConstruction();
    throw;
  }
  w.EndConstruction();
  return roots;
}

Scene* ContentLoader::LoadSceneFile(const std::string& path) {
  // A scene given on the command line may lie outside the content folder; what it refers to
  // may not.
  std::string file = path;
  std::error_code ec;
  std::filesystem::path inside;
  std::string reason;
  // A file in the content folders wins over one of the same relative path in the working
  // directory. Only when the first is not a regular file and the second is does the path become
  // absolute, which makes BuildSceneFile read it straight from disk. If neither exists, the path
  // stays as given and the read reports it.
  if (!std::filesystem::path(path).is_absolute() &&
      !(TryResolve(path, inside, reason) && std::filesystem::is_regular_file(inside, ec)) &&
      std::filesystem::is_regular_file(path, ec))
    file = std::filesystem::absolute(path).string();

  World& w = World::Get();
  // The scene is named after the file without folder or extension: "scenes/level1.json" gives
  // "level1".
  Scene* scene = w.CreateScene(std::filesystem::path(path).stem().string(), path, -1);
  std::vector<GameObject*> roots;
  try {
    roots = BuildSceneFile(file, *scene);
  } catch (...) {
    w.UnloadScene(scene);
    throw;
  }
  // The last step, so a scene that fails to build is unloaded on its own and the current scenes
  // stay.
  w.ReplaceScenesWith(scene);
  return scene;
}

}  // namespace roll
