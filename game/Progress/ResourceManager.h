#pragma once

#include "game/Core/StaticInstance.h"
#include "game/Progress/Resource.h"

#include "engine/content/Reflection.h"

namespace ResourceSystem {

/// The persistent owner of the two currencies: `money` under "Money" and `gem` under "Gem".
/// Every change of an amount raises the matching event of `ResourceActions`.
class ResourceManager : public Utility::PersistentSingleton<ResourceManager> {
public:
  Resource money;
  Resource gem;

  void Awake() override;

private:
  void InstantiateResources();
};

}  // namespace ResourceSystem
