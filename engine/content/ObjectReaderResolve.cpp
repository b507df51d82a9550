#include "engine/content/ObjectReader.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/SceneEvent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ReadHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>

// What an ObjectReader does once the objects are built: it resolves the paths between them,
// wires the scene events' listeners, and checks every field's rules.

namespace roll {

using nlohmann::json;
using namespace detail;

namespace {

std::string Number(double v) {
  std::ostringstream s;
  s.precision(9);
  s << v;
  return s.str();
}

std::string RangeText(const FieldRules& r) {
  if (r.hasMin && r.hasMax) return (r.minExclusive ? "above " : "from ") + Number(r.min) + " to " + Number(r.max);
  if (r.hasMin) return (r.minExclusive ? "above " : "at least ") + Number(r.min);
  return "at most " + Number(r.max);
}

}  // namespace

void ObjectReader::CheckRules(const TypeInfo& type, void* self, const json* given, const std::string& pointer,
                              bool override) const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->base()) chain.push_back(t);
  const GivenFields isGiven{
      [given](std::string_view field) { return given && given->is_object() && given->contains(std::string(field)); },
      override};
  for (auto t = chain.rbegin(); t != chain.rend(); ++t)
    for (const auto& fill : (*t)->onLoad) {
      std::string reason;
      if (!fill(self, isGiven, reason)) Fail(pointer, reason.empty() ? "broken rule of a " + type.name : reason);
    }
  for (const FieldInfo* f : type.AllFields()) {
    if (!f->rules.any() && f->type->kind != FieldKind::Struct &&
        !(f->type->kind == FieldKind::Array && f->type->element->kind == FieldKind::Struct))
      continue;
    const json* value = nullptr;
    if (given && given->is_object())
      if (auto it = given->find(f->name); it != given->end()) value = &*it;
    CheckValue(*f->type, f->rules, f->name, f->access(self), value, value ? ChildPointer(pointer, f->name) : pointer);
  }
  for (auto t = chain.rbegin(); t != chain.rend(); ++t)
    for (const auto& check : (*t)->checks) {
      std::string reason;
      if (!check(self, reason)) Fail(pointer, reason.empty() ? "broken rule of a " + type.name : reason);
    }
}

void ObjectReader::CheckValue(const FieldType& type, const FieldRules& rules, const std::string& name, void* field,
                              const json* given, const std::string& at) const {
  // A value the content left out keeps its default, which must keep the rules too.
  const std::string unset = given ? "" : " (not given)";
  switch (type.kind) {
    case FieldKind::Array: {
      const std::size_t n = type.arraySize(field);
      if (n < rules.minCount)
        Fail(at, "'" + name + "' has " + std::to_string(n) + (n == 1 ? " entry" : " entries") + unset +
                     "; it needs at least " + std::to_string(rules.minCount));
      if (n > rules.maxCount)
        Fail(at, "'" + name + "' has " + std::to_string(n) + " entries; it takes at most " +
                     std::to_string(rules.maxCount));
      FieldRules each = rules;
      each.minCount = 0;
      each.maxCount = static_cast<std::size_t>(-1);
      for (std::size_t i = 0; i < n; ++i) {
        const json* v = given && given->is_array() && i < given->size() ? &(*given)[i] : nullptr;
        CheckValue(*type.element, each, name + "[" + std::to_string(i) + "]", type.arrayAt(field, i), v,
                   v ? ChildPointer(at, i) : at);
      }
      return;
    }
    case FieldKind::Struct: {
      const TypeInfo* s = TypeRegistry::Find(*type.type);
      if (s) CheckRules(*s, field, given, at);
      return;
    }
    case FieldKind::Ref:
      if (rules.required && !type.refGet(field))
        Fail(at, "required reference '" + name + "' is " + (given ? "empty" : "not given"));
      return;
    case FieldKind::String: {
      const std::string& s = *static_cast<const std::string*>(field);
      if (rules.required && s.empty()) Fail(at, "'" + name + "' must not be empty" + unset);
      if (rules.contentPath && !s.empty()) {
        std::filesystem::path disk;
        std::string reason;
        if (!loader_.TryResolve(s, disk, reason)) Fail(at, reason);
        std::error_code ec;
        const auto status = std::filesystem::status(disk, ec);
        if (!std::filesystem::exists(status)) Fail(at, "missing file '" + s + "'");
        if (!std::filesystem::is_regular_file(status)) Fail(at, "'" + s + "' is not a regular file");
      }
      return;
    }
    default:
      if (!(rules.hasMin || rules.hasMax) || !type.numberAt) return;
      for (int i = 0; i < type.numberCount; ++i) {
        const double v = type.numberAt(field, i);
        const bool low = rules.hasMin && !(rules.minExclusive ? v > rules.min : v >= rules.min);
        if (low || (rules.hasMax && !(v <= rules.max))) {
          std::string what =
              type.numberCount == 1 ? "'" + name + "'" : "component " + std::to_string(i) + " of '" + name + "'";
          Fail(at, what + " is " + Number(v) + unset + ", outside its range: " + RangeText(rules));
        }
      }
      return;
  }
}

void ObjectReader::ResolveReferences(const std::vector<GameObject*>& roots) {
  roots_ = roots;
  for (const PendingRef& r : refs_) ResolveRef(r);
  for (const PendingListener& l : listeners_) ResolveListener(l);
  refs_.clear();
  listeners_.clear();
  // Rules last: a required reference is only known to be set once every path is resolved.
  for (const PendingCheck& c : checks_) CheckRules(*c.type, c.self, c.given, c.pointer, c.override);
  checks_.clear();
}

ObjectReader::Target ObjectReader::FindTarget(const std::string& path, GameObject* owner,
                                              const std::string& pointer) const {
  Target t;
  std::string objectPath = path;
  if (auto hash = path.find('#'); hash != std::string::npos) {
    objectPath = path.substr(0, hash);
    t.componentType = path.substr(hash + 1);
    if (t.componentType.empty()) Fail(pointer, "dangling reference '" + path + "': no component type after '#'");
  }
  auto dangling = [&](const std::string& why) { Fail(pointer, "dangling reference '" + path + "': " + why); };
  auto isRoot = [&](GameObject* go) { return std::find(roots_.begin(), roots_.end(), go) != roots_.end(); };

  std::vector<std::string> steps;
  GameObject* go = owner;
  if (!objectPath.empty() && objectPath.front() == '/') {
    steps = Split(objectPath.substr(1), '/');
    if (steps.empty() || steps.front().empty()) dangling("no root object named");
    go = nullptr;
    for (GameObject* r : roots_)
      if (r->name() == steps.front()) {
        go = r;
        break;
      }
    if (!go) dangling("no root object '" + steps.front() + "' in this file");
    steps.erase(steps.begin());
  } else {
    if (!owner) dangling("a relative path needs an object to start from");
    if (!objectPath.empty()) steps = Split(objectPath, '/');
  }
  for (const std::string& step : steps) {
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (isRoot(go) || !go->transform()->parent())
        dangling("'..' leads out of '" + ObjectPath(go) + "', a root of this file");
      go = go->transform()->parent()->gameObject();
      continue;
    }
    GameObject* next = nullptr;
    Transform* tr = go->transform();
    for (int i = 0; i < tr->childCount(); ++i)
      if (tr->GetChild(i)->gameObject()->name() == step) {
        next = tr->GetChild(i)->gameObject();
        break;
      }
    if (!next) dangling("'" + ObjectPath(go) + "' has no child '" + step + "'");
    go = next;
  }
  t.object = go;
  return t;
}

Component* ObjectReader::FindComponent(const Target& t, const std::string& path, const std::string& pointer) const {
  if (t.componentType == "Transform") return t.object->transform();
  const TypeInfo* wanted = TypeRegistry::Find(t.componentType);
  if (!wanted || wanted->category != TypeCategory::Component)
    Fail(pointer, "dangling reference '" + path + "': no component type '" + t.componentType + "'");
  for (auto& c : t.object->components()) {
    const TypeInfo* have = TypeRegistry::TypeOf(c.get());
    if (have && have->IsA(wanted)) return c.get();
  }
  Fail(pointer, "dangling reference '" + path + "': '" + ObjectPath(t.object) + "' has no " + t.componentType);
}

void ObjectReader::ResolveRef(const PendingRef& r) {
  Target t = FindTarget(r.path, r.owner, r.pointer);
  switch (r.type->ref) {
    case RefKind::GameObject:
      if (!t.componentType.empty())
        Fail(r.pointer, "wrong type: the field refers to a GameObject; drop the '#" + t.componentType + "'");
      r.type->refSet(r.field, t.object);
      return;
    case RefKind::Transform:
      if (!t.componentType.empty() && t.componentType != "Transform")
        Fail(r.pointer, "wrong type: the field refers to a Transform, not a " + t.componentType);
      r.type->refSet(r.field, t.object->transform());
      return;
    case RefKind::Component: {
      const TypeInfo* want = TypeRegistry::Find(*r.type->type);
      std::string wantName = want ? want->name : std::string("component of the field's type");
      if (!t.componentType.empty()) {
        Component* c = FindComponent(t, r.path, r.pointer);
        if (!r.type->refSet(r.field, c))
          Fail(r.pointer, "wrong type: '" + r.path + "' is a " + t.componentType + ", the field needs a " + wantName);
        return;
      }
      for (auto& c : t.object->components())
        if (r.type->refSet(r.field, c.get())) return;
      Fail(r.pointer, "dangling reference '" + r.path + "': '" + ObjectPath(t.object) + "' has no " + wantName);
    }
    case RefKind::Template:
    case RefKind::Asset: return;  // read in the first pass
  }
}

void ObjectReader::ResolveListener(const PendingListener& l) {
  const std::string targetPath = l.listener["target"].get<std::string>();
  const std::string opName = l.listener["operation"].get<std::string>();
  std::string targetAt = ChildPointer(l.pointer, "target");
  Target t = FindTarget(targetPath, l.owner, targetAt);
  Object* target = t.object;
  const TypeInfo* type = TypeRegistry::Find("GameObject");
  if (!t.componentType.empty()) {
    Component* c = FindComponent(t, targetPath, targetAt);
    target = c;
    type = TypeRegistry::TypeOf(c);
  }
  const OperationInfo* op = type ? type->FindOperation(opName) : nullptr;
  if (!op)
    Fail(ChildPointer(l.pointer, "operation"),
         "unknown operation '" + opName + "' of " + (type ? type->name : t.componentType));

  Argument fixed;
  bool hasFixed = false;
  if (auto it = l.listener.find("argument"); it != l.listener.end()) {
    const json& a = *it;
    std::string at = ChildPointer(l.pointer, "argument");
    hasFixed = true;
    auto wrongArg = [&] { Fail(at, WrongType("the argument of '" + opName + "'", op->arg.ToString(), a)); };
    std::int64_t i;
    switch (op->arg.kind) {
      case ArgKind::None: Fail(at, "operation '" + opName + "' takes no argument, but one is given");
      case ArgKind::Bool:
        if (!a.is_boolean()) wrongArg();
        fixed = Argument::Bool(a.get<bool>());
        break;
      case ArgKind::Int:
        if (!ReadInt(a, INT_MIN, INT_MAX, i)) wrongArg();
        fixed = Argument::Int(static_cast<int>(i));
        break;
      case ArgKind::Float: {
        float f;
        if (!ReadFloat(a, f)) wrongArg();
        fixed = Argument::Float(f);
        break;
      }
      case ArgKind::String:
        if (!a.is_string()) wrongArg();
        fixed = Argument::String(a.get<std::string>());
        break;
      case ArgKind::GameObject:
      case ArgKind::Transform:
      case ArgKind::Component: {
        if (!a.is_string()) wrongArg();
        std::string path = a.get<std::string>();
        Target at2 = FindTarget(path, l.owner, at);
        if (op->arg.kind == ArgKind::GameObject) {
          fixed = Argument::OfObject(ArgKind::GameObject, at2.object);
        } else if (op->arg.kind == ArgKind::Transform) {
          fixed = Argument::OfObject(ArgKind::Transform, at2.object->transform());
        } else {
          const TypeInfo* want = TypeRegistry::Find(*op->arg.component);
          bool anyComponent = *op->arg.component == typeid(Component);
          Component* found = nullptr;
          if (!at2.componentType.empty()) {
            found = FindComponent(at2, path, at);
            const TypeInfo* have = TypeRegistry::TypeOf(found);
            if (!anyComponent && !(have && want && have->IsA(want))) wrongArg();
          } else {
            for (auto& c : at2.object->components()) {
              const TypeInfo* have = TypeRegistry::TypeOf(c.get());
              if (anyComponent || (have && want && have->IsA(want))) {
                found = c.get();
                break;
              }
            }
            if (!found) Fail(at, "dangling reference '" + path + "': no " + op->arg.ToString() + " there");
          }
          fixed = Argument::OfObject(ArgKind::Component, found);
        }
        break;
      }
      case ArgKind::Collider:
      case ArgKind::Collision:
        Fail(at, "operation '" + opName + "' takes a " + op->arg.ToString() + ", which content cannot give");
    }
  }
  std::string reason;
  if (!l.event->AddPersistentListener(target, *op, hasFixed ? &fixed : nullptr, &reason))
    Fail(ChildPointer(l.pointer, "operation"), reason);
}

}  // namespace roll
