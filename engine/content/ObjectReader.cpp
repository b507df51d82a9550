#include "engine/content/ObjectReader.h"

#include "engine/content/Asset.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneEvent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ReadHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace roll {
namespace detail {

using nlohmann::json;

std::string JsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

// With "'name'", "a string" and the JSON value 5 this gives "wrong type: 'name' is a string, not
// an integer".
std::string WrongType(const std::string& what, const std::string& expected, const json& got) {
  return "wrong type: " + what + " is " + expected + ", not " + JsonTypeName(got);
}

// Accepts JSON integers only, so 3.0 is refused. Unsigned values get their own branch because one
// above the int64 maximum would turn negative if read as signed. That branch compares with hi
// alone, which is enough because the calls here pass a lo of zero or less and a hi that is not
// negative. After a false result, out may already hold the rejected number.
bool ReadInt(const json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  out = v.get<std::int64_t>();
  return out >= lo && out <= hi;
}

// A number that fits a float (a double beyond the float range has no float value).
bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // Written as a negated "not greater" test so that NaN, which fails every comparison, is refused
  // together with infinity and values such as 1e39.
  if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
  out = static_cast<float>(d);
  return true;
}

// Climbs from the object to the top of the hierarchy, putting each name in front, so a Handle
// under Door under Level gives "/Level/Door/Handle". It does not stop at the roots of the file, so
// the text can start above them.
std::string ObjectPath(const GameObject* go) {
  std::string p;
  for (const Transform* t = go->transform(); t; t = t->parent()) p = "/" + t->gameObject()->name() + p;
  return p;
}

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty string gives one empty piece.
// The result therefore has at least one entry, and the path walkers skip the empty steps
// themselves.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace detail

namespace {

using namespace detail;

// Describes what a field expects, again with its article, including the JSON shape where that
// differs from the C++ type. An enum is named from the registry, and an unregistered one falls
// back to plain "an enum".
std::string KindName(const FieldType& t) {
  switch (t.kind) {
    case FieldKind::Bool: return "a bool";
    case FieldKind::Int: return "an int";
    case FieldKind::Float: return "a float";
    case FieldKind::Double: return "a double";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: {
      const EnumInfo* e = TypeRegistry::FindEnum(*t.type);
      return e ? "a " + e->name + " (a name)" : "an enum";
    }
    case FieldKind::Vector2: return "a Vector2 [x, y]";
    case FieldKind::Vector3: return "a Vector3 [x, y, z]";
    case FieldKind::Quaternion: return "a rotation [x, y, z] in degrees";
    case FieldKind::Color: return "a Color [r, g, b, a] or \"#RRGGBB[AA]\"";
    case FieldKind::LayerMask: return "a LayerMask (a list of layer names, or an int)";
    case FieldKind::Array: return "an array";
    case FieldKind::Ref:
      switch (t.ref) {
        case RefKind::GameObject: return "a path to a GameObject";
        case RefKind::Transform: return "a path to a Transform";
        case RefKind::Component: return "a path to a component";
        case RefKind::Template: return "a template's content path";
        case RefKind::Asset: return "an asset's content path";
      }
      return "a reference";
    case FieldKind::Struct: return "an object";
    case FieldKind::Event: return "a list of listeners";
  }
  return "a value";
}

// The array must have exactly N entries. When a later entry is bad the earlier ones have already
// been stored, so out is usable only after a true result.
template <std::size_t N>
bool ReadFloats(const json& v, float (&out)[N]) {
  if (!v.is_array() || v.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (!ReadFloat(v[i], out[i])) return false;
  return true;
}

// Refuses keys outside the allowed list, so that a misspelt optional key is reported instead of
// quietly leaving a default in place. The fault points at the key itself, not at the object around
// it.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const JsonFile& file,
               const std::string& pointer, const char* what) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
    if (!ok) file.Fail(ChildPointer(pointer, it.key()), std::string("unknown field '") + it.key() + "' of " + what);
  }
}

}  // namespace

// Creates the object under its parent first, then applies its own settings, its components and
// finally its children, which recurse into this method. Optional keys that are absent leave what
// GameObject::Create set up. An entry with a "template" key goes to PlaceTemplate instead.
GameObject* ObjectReader::BuildObject(const json& entry, const std::string& pointer, Transform* parent) {
  if (!entry.is_object()) Fail(pointer, WrongType("an object entry", "an object", entry));
  // Depth counts through templates and the templates they load, so a chain of templates
  // cannot exhaust the stack; the object count bounds templates that place others twice.
  struct Level {
    // The destructor lowers the count on each way out of the function, whether by return or by
    // exception, so siblings start again from the same depth.
    int& depth;
    ~Level() { --depth; }
  } level{++loader_.depth_};
  // The count was raised just before, so an entry at exactly kMaxDepth still passes and the next
  // level down fails.
  if (loader_.depth_ > ContentLoader::kMaxDepth)
    Fail(pointer, "content nested deeper than " + std::to_string(ContentLoader::kMaxDepth) +
                      " levels (objects and template placements)");
  // Unlike the depth, this count is not lowered on the way out, so it adds up entries side by side
  // as well as nested ones. A placement counts as an entry too.
  if (++loader_.objectsBuilt_ > ContentLoader::kMaxObjects)
    Fail(pointer, "more than " + std::to_string(ContentLoader::kMaxObjects) +
                      " objects in one load (templates placing templates?)");
  // Has to come before the key check below, because a placement allows a different set of keys.
  if (entry.contains("template")) return PlaceTemplate(entry, pointer, parent);
  CheckKeys(entry, {"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"}, file_,
            pointer, "an object");

  std::string name = "GameObject";
  if (auto it = entry.find("name"); it != entry.end()) {
    if (!it->is_string()) Fail(ChildPointer(pointer, "name"), WrongType("'name'", "a string", *it));
    name = it->get<std::string>();
  }
  GameObject* go = GameObject::Create(name, parent);

  if (auto it = entry.find("active"); it != entry.end()) {
    if (!it->is_boolean()) Fail(ChildPointer(pointer, "active"), WrongType("'active'", "a bool", *it));
    go->SetActive(it->get<bool>());
  }
  if (auto it = entry.find("layer"); it != entry.end()) {
    std::string at = ChildPointer(pointer, "layer");
    std::int64_t layer = -1;
    if (it->is_string()) {
      layer = Layers::NameToLayer(it->get<std::string>());
      if (layer < 0) Fail(at, "unknown layer '" + it->get<std::string>() + "'");
    } else if (!ReadInt(*it, 0, 31, layer)) {
      // ReadInt fails both for a wrong type and for a number out of range, so the two are told
      // apart here: 40 is reported as outside 0 to 31, while 3.5 is reported as a wrong type.
      if (it->is_number_integer()) Fail(at, "layer " + it->dump() + " is outside 0 to 31");
      Fail(at, WrongType("'layer'", "a layer name or an int", *it));
    }
    go->SetLayer(static_cast<int>(layer));
  }
  if (auto it = entry.find("tag"); it != entry.end()) {
    if (!it->is_string()) Fail(ChildPointer(pointer, "tag"), WrongType("'tag'", "a string", *it));
    go->SetTag(it->get<std::string>());
  }
  Transform* t = go->transform();
  float v[3];
  if (auto it = entry.find("position"); it != entry.end()) {
    if (!ReadFloats(*it, v)) Fail(ChildPointer(pointer, "position"), WrongType("'position'", "[x, y, z]", *it));
    t->SetLocalPosition({v[0], v[1], v[2]});
  }
  if (auto it = entry.find("rotation"); it != entry.end()) {
    if (!ReadFloats(*it, v))
      Fail(ChildPointer(pointer, "rotation"), WrongType("'rotation'", "[x, y, z] in degrees", *it));
    t->SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
  }
  if (auto it = entry.find("scale"); it != entry.end()) {
    if (!ReadFloats(*it, v)) Fail(ChildPointer(pointer, "scale"), WrongType("'scale'", "[x, y, z]", *it));
    t->SetLocalScale({v[0], v[1], v[2]});
  }
  if (auto it = entry.find("components"); it != entry.end()) {
    std::string at = ChildPointer(pointer, "components");
    if (!it->is_array()) Fail(at, WrongType("'components'", "an array", *it));
    // A component may refer to children that are only built further down, since ReadValue queues
    // scene paths instead of looking them up now.
    for (std::size_t i = 0; i < it->size(); ++i) ReadComponent(go, (*it)[i], ChildPointer(at, i));
  }
  if (auto it = entry.find("children"); it != entry.end()) {
    std::string at = ChildPointer(pointer, "children");
    if (!it->is_array()) Fail(at, WrongType("'children'", "an array", *it));
    // The returned child needs no storing here, because passing t as the parent already places it
    // in the hierarchy.
    for (std::size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], ChildPointer(at, i), t);
  }
  return go;
}

// Builds a copy of the template and then lays the entry's values over it. Keys that are absent
// keep what the template gave, and the transform values replace those of the copy's root, relative
// to the parent.
GameObject* ObjectReader::PlaceTemplate(const json& entry, const std::string& pointer, Transform* parent) {
  CheckKeys(entry, {"template", "name", "active", "position", "rotation", "scale", "overrides"}, file_, pointer,
            "a template placement");
  const json& pathValue = entry["template"];
  std::string at = ChildPointer(pointer, "template");
  if (!pathValue.is_string()) Fail(at, WrongType("'template'", "a content path", pathValue));
  ObjectTemplate* tmpl = LoadTemplateAt(pathValue.get<std::string>(), at);
  GameObject* go = tmpl->Build(parent);
  if (auto it = entry.find("name"); it != entry.end()) {
    if (!it->is_string()) Fail(ChildPointer(pointer, "name"), WrongType("'name'", "a string", *it));
    go->SetName(it->get<std::string>());
  }
  if (auto it = entry.find("active"); it != entry.end()) {
    if (!it->is_boolean()) Fail(ChildPointer(pointer, "active"), WrongType("'active'", "a bool", *it));
    go->SetActive(it->get<bool>());
  }
  float v[3];
  if (auto it = entry.find("position"); it != entry.end()) {
    if (!ReadFloats(*it, v)) Fail(ChildPointer(pointer, "position"), WrongType("'position'", "[x, y, z]", *it));
    go->transform()->SetLocalPosition({v[0], v[1], v[2]});
  }
  if (auto it = entry.find("rotation"); it != entry.end()) {
    if (!ReadFloats(*it, v))
      Fail(ChildPointer(pointer, "rotation"), WrongType("'rotation'", "[x, y, z] in degrees", *it));
    go->transform()->SetLocalRotation(Quaternion::Euler(v[0], v[1], v[2]));
  }
  if (auto it = entry.find("scale"); it != entry.end()) {
    if (!ReadFloats(*it, v)) Fail(ChildPointer(pointer, "scale"), WrongType("'scale'", "[x, y, z]", *it));
    go->transform()->SetLocalScale({v[0], v[1], v[2]});
  }
  if (auto it = entry.find("overrides"); it != entry.end()) {
    std::string overridesAt = ChildPointer(pointer, "overrides");
    if (!it->is_object())
      Fail(overridesAt, WrongType("'overrides'", "an object of \"path#Component\": { fields }", *it));
    // Override paths start at the copy's root and match only the names of objects below it, so the
    // new name given to the root above does not affect them.
    for (auto o = it->begin(); o != it->end(); ++o) ApplyOverride(go, o.key(), *o, ChildPointer(overridesAt, o.key()));
  }
  return go;
}

// Serves both placements and template fields. The file is resolved, found on disk and compared
// with the templates in progress before the loader is asked for it.
ObjectTemplate* ObjectReader::LoadTemplateAt(const std::string& path, const std::string& pointer) {
  // Checked here rather than in LoadTemplate, so that the fault names this file and place.
  std::filesystem::path disk;
  std::string reason;
  if (!loader_.TryResolve(path, disk, reason)) Fail(pointer, reason);
  // With an error code the test returns false instead of throwing, so a path that cannot be
  // examined is also reported as a missing file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(disk, ec)) Fail(pointer, "missing file '" + path + "'");
  // A template met again while it is being built or loaded, through a placement or a field,
  // would copy itself without end.
  auto& chain = loader_.buildChain_;
  std::string key = ContentLoader::Key(path);
  // The chain lists the templates in progress from the outermost inwards, and the cycle is printed
  // from the first match. With a, b and c in progress, asking for b again gives "template cycle: b
  // -> c -> b".
  if (auto first = std::find(chain.begin(), chain.end(), key); first != chain.end()) {
    std::string cycle;
    for (auto it = first; it != chain.end(); ++it) cycle += *it + " -> ";
    Fail(pointer, "template cycle: " + cycle + key);
  }
  return loader_.LoadTemplate(path);
}

void ObjectReader::ApplyOverride(GameObject* copy, const std::string& key, const json& fields,
                                 const std::string& pointer) {
  auto hash = key.find('#');
  if (hash == std::string::npos || hash + 1 == key.size())
    Fail(pointer,
         "an override is keyed \"path#Component\" (\"#Component\" for the template's root), not '" + key + "'");
  const std::string objectPath = key.substr(0, hash);
  const std::string typeName = key.substr(hash + 1);
  GameObject* go = copy;
  for (const std::string& step : Split(objectPath, '/')) {
    if (step.empty() || step == ".") continue;
    GameObject* next = nullptr;
    Transform* tr = go->transform();
    for (int i = 0; i < tr->childCount() && !next; ++i)
      if (tr->GetChild(i)->gameObject()->name() == step) next = tr->GetChild(i)->gameObject();
    if (!next)
      Fail(pointer, "no object '" + objectPath + "' in the placed template ('" + ObjectPath(go) + "' has no child '" +
                        step + "')");
    go = next;
  }
  const TypeInfo* wanted = TypeRegistry::Find(typeName);
  if (!wanted || wanted->category != TypeCategory::Component)
    Fail(pointer, "unknown type: no component type '" + typeName + "'");
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  for (auto& c : go->components()) {
    const TypeInfo* have = TypeRegistry::TypeOf(c.get());
    if (have && have->IsA(wanted)) {
      component = c.get();
      type = have;
      break;
    }
  }
  if (!component) Fail(pointer, "'" + ObjectPath(go) + "' in the placed template has no " + typeName);
  if (!fields.is_object()) Fail(pointer, WrongType("an override", "an object of fields", fields));
  if (auto it = fields.find("enabled"); it != fields.end()) {
    if (!it->is_boolean()) Fail(ChildPointer(pointer, "enabled"), WrongType("'enabled'", "a bool", *it));
    component->SetEnabled(it->get<bool>());
  }
  void* self = static_cast<void*>(static_cast<Object*>(component));
  replacing_ = true;
  ReadFields(*type, self, fields, pointer, go, {"enabled"});
  replacing_ = false;
  checks_.push_back({type, self, &fields, pointer, true});
}

void ObjectReader::ReadComponent(GameObject* go, const json& entry, const std::string& pointer) {
  if (!entry.is_object()) Fail(pointer, WrongType("a component entry", "an object", entry));
  auto typeIt = entry.find("type");
  if (typeIt == entry.end()) Fail(pointer, "unknown type: the component entry has no \"type\"");
  if (!typeIt->is_string()) Fail(ChildPointer(pointer, "type"), WrongType("'type'", "a type name", *typeIt));
  std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || type->category != TypeCategory::Component)
    Fail(ChildPointer(pointer, "type"), "unknown type: no component type '" + typeName + "'");
  for (const TypeInfo* t = type; t; t = t->base())
    if (t->baseType && !t->base())
      Fail(ChildPointer(pointer, "type"),
           "unknown type: the base of component type '" + t->name + "' is not registered");
  if (!type->create) Fail(ChildPointer(pointer, "type"), "component type '" + typeName + "' is abstract");

  std::unique_ptr<Object> made = type->create();
  auto* component = dynamic_cast<Component*>(made.get());
  if (!component) Fail(ChildPointer(pointer, "type"), "type '" + typeName + "' does not make a component");
  made.release();
  go->AddComponent(std::unique_ptr<Component>(component), type->hooks);

  if (auto it = entry.find("enabled"); it != entry.end()) {
    if (!it->is_boolean()) Fail(ChildPointer(pointer, "enabled"), WrongType("'enabled'", "a bool", *it));
    component->SetEnabled(it->get<bool>());
  }
  void* self = static_cast<void*>(static_cast<Object*>(component));
  ReadFields(*type, self, entry, pointer, go, {"type", "enabled"});
  checks_.push_back({type, self, &entry, pointer});
}

// Reads the root of the file straight into the asset. The flag makes ReadValue refuse scene paths
// and events, so nothing is left waiting and the rules can be checked at once. There is no owner
// object, hence the null.
void ObjectReader::ReadAsset(const TypeInfo& type, Asset& asset) {
  readingAsset_ = true;
  void* self = static_cast<void*>(static_cast<Object*>(&asset));
  ReadFields(type, self, file_.root, "", nullptr, {"type"});
  CheckRules(type, self, &file_.root, "");
}

// Driven by the keys in the JSON and not by the type's field list: a field that is not mentioned
// keeps its current value, and a key without a field is an error. Keys in reserved are left to the
// caller.
void ObjectReader::ReadFields(const TypeInfo& type, void* self, const json& object, const std::string& pointer,
                              GameObject* owner, std::initializer_list<const char*> reserved) {
  if (!object.is_object()) Fail(pointer, WrongType("a " + type.name, "an object", object));
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return key == r; })) continue;
    const FieldInfo* field = type.FindField(key);
    std::string at = ChildPointer(pointer, key);
    if (!field) Fail(at, "unknown field '" + key + "' of " + type.name);
    ReadValue(*field->type, field->access(self), *it, at, owner);
  }
}

void ObjectReader::ReadValue(const FieldType& type, void* field, const json& value, const std::string& pointer,
                             GameObject* owner) {
  auto wrong = [&] { Fail(pointer, WrongType("this field", KindName(type), value)); };
  switch (type.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) wrong();
      *static_cast<bool*>(field) = value.get<bool>();
      return;
    case FieldKind::Int: {
      std::int64_t i;
      if (!ReadInt(value, INT_MIN, INT_MAX, i)) {
        if (value.is_number_integer()) Fail(pointer, value.dump() + " is out of range for an int");
        wrong();
      }
      *static_cast<int*>(field) = static_cast<int>(i);
      return;
    }
    case FieldKind::Float: {
      float f;
      if (!ReadFloat(value, f)) {
        if (value.is_number()) Fail(pointer, value.dump() + " is out of range for a float");
        wrong();
      }
      *static_cast<float*>(field) = f;
      return;
    }
    case FieldKind::Double:
      if (!value.is_number()) wrong();
      *static_cast<double*>(field) = value.get<double>();
      return;
    case FieldKind::String:
      if (!value.is_string()) wrong();
      *static_cast<std::string*>(field) = value.get<std::string>();
      return;
    case FieldKind::Enum: {
      const EnumInfo* e = TypeRegistry::FindEnum(*type.type);
      if (!e) Fail(pointer, "unknown type: the field's enum type is not registered");
      std::int64_t v;
      if (value.is_string()) {
        if (!e->ValueOf(value.get<std::string>(), v))
          Fail(pointer, "unknown value '" + value.get<std::string>() + "' of enum " + e->name);
      } else if (ReadInt(value, INT64_MIN, INT64_MAX, v)) {
        if (!e->NameOf(v)) Fail(pointer, "unknown value " + value.dump() + " of enum " + e->name);
      } else {
        wrong();
      }
      type.enumSet(field, v);
      return;
    }
    case FieldKind::Vector2: {
      float f[2];
      if (!ReadFloats(value, f)) wrong();
      *static_cast<Vector2*>(field) = {f[0], f[1]};
      return;
    }
    case FieldKind::Vector3: {
      float f[3];
      if (!ReadFloats(value, f)) wrong();
      *static_cast<Vector3*>(field) = {f[0], f[1], f[2]};
      return;
    }
    case FieldKind::Quaternion: {
      float f[3];
      if (!ReadFloats(value, f)) wrong();
      *static_cast<Quaternion*>(field) = Quaternion::Euler(f[0], f[1], f[2]);
      return;
    }
    case FieldKind::Color: {
      float f[4];
      if (value.is_string()) {
        auto c = Color::FromHex(value.get<std::string>());
        if (!c) Fail(pointer, "wrong type: '" + value.get<std::string>() + "' is not a colour \"#RRGGBB[AA]\"");
        *static_cast<Color*>(field) = *c;
      } else {
        if (!ReadFloats(value, f)) wrong();
        *static_cast<Color*>(field) = Color(f[0], f[1], f[2], f[3]);
      }
      return;
    }
    case FieldKind::LayerMask: {
      LayerMask mask;
      std::int64_t bits;
      if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          const json& n = value[i];
          if (!n.is_string()) Fail(ChildPointer(pointer, i), WrongType("a layer", "a layer name", n));
          int layer = Layers::NameToLayer(n.get<std::string>());
          if (layer < 0) Fail(ChildPointer(pointer, i), "unknown layer '" + n.get<std::string>() + "'");
          mask.value |= 1u << layer;
        }
      } else if (ReadInt(value, INT32_MIN, UINT32_MAX, bits)) {
        mask.value = static_cast<std::uint32_t>(bits);
      } else {
        wrong();
      }
      *static_cast<LayerMask*>(field) = mask;
      return;
    }
    case FieldKind::Array: {
      if (!value.is_array()) wrong();
      type.arrayResize(field, value.size());
      for (std::size_t i = 0; i < value.size(); ++i)
        ReadValue(*type.element, type.arrayAt(field, i), value[i], ChildPointer(pointer, i), owner);
      return;
    }
    case FieldKind::Struct: {
      const TypeInfo* s = TypeRegistry::Find(*type.type);
      if (!s || s->category != TypeCategory::Struct)
        Fail(pointer, "unknown type: the field's struct type is not registered");
      ReadFields(*s, field, value, pointer, owner, {});
      return;
    }
    case FieldKind::Ref: {
      if (value.is_null()) {
        type.refSet(field, nullptr);
        return;
      }
      if (!value.is_string()) wrong();
      std::string path = value.get<std::string>();
      if (type.ref == RefKind::Template || type.ref == RefKind::Asset) {
        ReadContentRef(type, field, path, pointer);
        return;
      }
      if (readingAsset_) Fail(pointer, "dangling reference '" + path + "': an asset cannot refer to scene objects");
      refs_.push_back({&type, field, path, pointer, owner});
      return;
    }
    case FieldKind::Event: {
      if (!value.is_array()) wrong();
      if (readingAsset_) Fail(pointer, "an asset cannot hold scene-wired events");
      SceneEventBase* event = type.event(field);
      // An override gives the whole list anew.
      if (replacing_) event->RemoveAllPersistentListeners();
      for (std::size_t i = 0; i < value.size(); ++i) {
        std::string at = ChildPointer(pointer, i);
        const json& l = value[i];
        if (!l.is_object()) Fail(at, WrongType("a listener", "an object", l));
        CheckKeys(l, {"target", "operation", "argument"}, file_, at, "a listener");
        for (const char* required : {"target", "operation"}) {
          auto it = l.find(required);
          if (it == l.end()) Fail(at, std::string("the listener has no \"") + required + "\"");
          if (!it->is_string())
            Fail(ChildPointer(at, required), WrongType(std::string("'") + required + "'", "a string", *it));
        }
        listeners_.push_back({event, l, at, owner});
      }
      return;
    }
  }
}

void ObjectReader::ReadContentRef(const FieldType& type, void* field, const std::string& path,
                                  const std::string& pointer) {
  if (type.ref == RefKind::Template) {
    type.refSet(field, LoadTemplateAt(path, pointer));
    return;
  }
  std::filesystem::path disk;
  std::string reason;
  if (!loader_.TryResolve(path, disk, reason)) Fail(pointer, reason);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(disk, ec)) Fail(pointer, "missing file '" + path + "'");
  Asset* asset = loader_.LoadAsset(path);
  if (!type.refSet(field, asset)) {
    const TypeInfo* have = TypeRegistry::TypeOf(asset);
    const TypeInfo* want = TypeRegistry::Find(*type.type);
    Fail(pointer, "wrong type: '" + path + "' holds a " + (have ? have->name : std::string("?")) +
                      ", the field needs a " + (want ? want->name : std::string("different asset type")));
  }
}

}  // namespace roll
