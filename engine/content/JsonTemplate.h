#pragma once

#include "engine/content/JsonFile.h"
#include "engine/core/Instantiate.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

class ContentLoader;

/// A template file (`{ "object": <object entry> }`) kept parsed; each `Build` reads it into a
/// fresh copy, whose references resolve within that copy.
class JsonTemplate final : public ObjectTemplate {
public:
  JsonTemplate(ContentLoader& loader, std::string key, std::shared_ptr<const JsonFile> file);

  /// Must run inside a construction (as `Instantiate` and scene loading do).
  GameObject* Build(Transform* parent) const override;
  const std::string& path() const { return key_; }

  /// An object of every copy that carries a tag: its path below the copy's root ("" for the
  /// root) and its number of children. Known once the template is loaded, so content checks can
  /// ask what a template brings (a world's camera path) without building a copy.
  struct Tagged {
    std::string tag;
    std::string path;
    int childCount = 0;
  };
  /// The first object in the copy (depth first, inactive ones skipped) with this tag; null
  /// when none.
  const Tagged* FindTagged(std::string_view tag) const;

private:
  friend class ContentLoader;
  std::vector<Tagged> tagged_;
  ContentLoader& loader_;
  std::string key_;
  std::shared_ptr<const JsonFile> file_;
};

}  // namespace roll
