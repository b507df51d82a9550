#pragma once

#include "engine/core/Event.h"

namespace ResourceSystem {

/// The currencies' events, raised after every change of the amount. Lives for the whole run.
class ResourceActions {
public:
  static roll::Event<> OnMoneySet;
  static roll::Event<> OnGemSet;
};

}  // namespace ResourceSystem
