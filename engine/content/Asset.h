#pragma once

#include "engine/core/Object.h"

#include <string>

namespace roll {

/// Base of data assets: an object loaded once from a content file and kept for the run.
/// Register a subclass with `ROLL_ASSET(Type, roll::Asset)`.
class Asset : public Object {
public:
  /// Called once after the asset's fields are loaded. Returning false, with a reason, makes the
  /// load fail with a ContentError ("broken invariant of an asset").
  virtual bool Validate(std::string& reason) {
    (void)reason;
    return true;
  }

  /// The content path the asset was loaded from ("assets/levels.json").
  const std::string& path() const { return path_; }

private:
  friend class ContentLoader;
  std::string path_;
};

}  // namespace roll
