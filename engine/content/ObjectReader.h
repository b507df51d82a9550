#pragma once

#include "engine/content/JsonFile.h"
#include "engine/content/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace roll {

class Asset;
class ObjectTemplate;
class ContentLoader;
class GameObject;
class SceneEventBase;
class Transform;

/// Reads the objects, components and assets of one content file, in two passes: `BuildObject`
/// creates the objects and components and reads every value but the paths to objects, which
/// `ResolveReferences` then resolves once the whole tree exists (so forward references work).
class ObjectReader {
public:
  ObjectReader(ContentLoader& loader, const JsonFile& file) : loader_(loader), file_(file) {}

  /// Creates the object of an entry (with its components and children, or a template copy)
  /// under `parent`, or as a root of the construction's scene.
  GameObject* BuildObject(const nlohmann::json& entry, const std::string& pointer, Transform* parent);
  /// Reads an asset file's fields (every member but "type").
  void ReadAsset(const TypeInfo& type, Asset& asset);
  /// Resolves the paths read so far; `roots` are the file's root objects, the start of
  /// absolute paths and the limit of relative ones.
  void ResolveReferences(const std::vector<GameObject*>& roots);

private:
  struct PendingRef {
    const FieldType* type;
    void* field;
    std::string path;
    std::string pointer;
    GameObject* owner;
  };
  struct PendingListener {
    SceneEventBase* event;
    nlohmann::json listener;
    std::string pointer;
    GameObject* owner;
  };
  struct PendingCheck {
    const TypeInfo* type;
    void* self;
    const nlohmann::json* given;  // the fields as the content gave them
    std::string pointer;
    bool override = false;  // the fields of an override on a template copy
  };
  struct Target {
    GameObject* object = nullptr;
    std::string componentType;  // after '#', empty when none
  };

  [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const { file_.Fail(pointer, reason); }
  GameObject* PlaceTemplate(const nlohmann::json& entry, const std::string& pointer, Transform* parent);
  ObjectTemplate* LoadTemplateAt(const std::string& path, const std::string& pointer);
  void ApplyOverride(GameObject* copy, const std::string& key, const nlohmann::json& fields,
                     const std::string& pointer);
  void CheckRules(const TypeInfo& type, void* self, const nlohmann::json* given, const std::string& pointer,
                  bool override = false) const;
  void CheckValue(const FieldType& type, const FieldRules& rules, const std::string& name, void* field,
                  const nlohmann::json* given, const std::string& at) const;
  void ReadComponent(GameObject* go, const nlohmann::json& entry, const std::string& pointer);
  void ReadFields(const TypeInfo& type, void* self, const nlohmann::json& object, const std::string& pointer,
                  GameObject* owner, std::initializer_list<const char*> reserved);
  void ReadValue(const FieldType& type, void* field, const nlohmann::json& value, const std::string& pointer,
                 GameObject* owner);
  void ReadContentRef(const FieldType& type, void* field, const std::string& path, const std::string& pointer);
  void ResolveRef(const PendingRef& ref);
  void ResolveListener(const PendingListener& l);
  Target FindTarget(const std::string& path, GameObject* owner, const std::string& pointer) const;
  Component* FindComponent(const Target& t, const std::string& path, const std::string& pointer) const;

  ContentLoader& loader_;
  const JsonFile& file_;
  bool readingAsset_ = false;
  bool replacing_ = false;  // reading a placement's overrides
  std::vector<GameObject*> roots_;
  std::vector<PendingRef> refs_;
  std::vector<PendingListener> listeners_;
  std::vector<PendingCheck> checks_;
};

}  // namespace roll
