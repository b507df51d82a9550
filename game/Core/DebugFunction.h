#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"

/// Quits the application when Escape goes down.
class DebugFunction : public roll::Component {
public:
  void Update() override;

  static void Reflect(roll::TypeBuilder<DebugFunction>&) {}
};
