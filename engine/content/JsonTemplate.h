#pragma once

#include "engine/content/JsonFile.h"
#include "engine/core/Instantiate.h"

#include <memory>
#include <string>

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

private:
  ContentLoader& loader_;
  std::string key_;
  std::shared_ptr<const JsonFile> file_;
};

}  // namespace roll
