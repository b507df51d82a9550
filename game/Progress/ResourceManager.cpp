#include "game/Progress/ResourceManager.h"

#include "game/Progress/ResourceActions.h"

namespace ResourceSystem {

void ResourceManager::Awake() {
  Utility::PersistentSingleton<ResourceManager>::Awake();
  InstantiateResources();
}

void ResourceManager::InstantiateResources() {
  // The callbacks look the subscribers up when they run, so later subscribers are reached.
  money = Resource(
      "Money", [] { ResourceActions::OnMoneySet.Raise(); }, nullptr, nullptr);
  gem = Resource(
      "Gem", [] { ResourceActions::OnGemSet.Raise(); }, nullptr, nullptr);
}

}  // namespace ResourceSystem

ROLL_COMPONENT(ResourceSystem::ResourceManager, roll::Component)
