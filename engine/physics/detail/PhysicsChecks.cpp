// The check of the world's caches: what the version counters let the step skip recomputing,
// recomputed and compared (debug and sanitizer builds run it every step).
#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace roll::phys {

using namespace flags;

namespace {

[[noreturn]] void Stale(const std::string& what) {
  log::Error("physics", "stale cache: {}", what);
  ::roll::AssertFailed("the physics world's caches match what they cache", what.c_str(), __FILE__, __LINE__);
  std::abort();
}

std::string NameOf(const GameObject* go) { return go ? "'" + go->name() + "'" : "(no object)"; }

}  // namespace

void PhysicsWorld::CheckCaches() const {
  // The hooks RefreshHooks gathered, while the versions it saw still hold.
  if (hooksComponents_ == GameObject::componentListChanges() && hooksLayout_ == layoutVersion_ &&
      hooksLayers_ == Component::collisionHookLayerChanges()) {
    std::vector<ColliderEntry::Receiver> receivers;
    for (const auto& e : colliders_) {
      std::uint32_t hooks = 0, layers = 0;
      bool limited = false;
      CollectReceivers(*e, receivers, hooks, layers, limited);
      bool same = hooks == e->receiverHooks && layers == e->collisionHookLayers &&
                  limited == e->collisionHooksLimited && receivers.size() == e->receivers.size();
      for (std::size_t i = 0; same && i < receivers.size(); ++i)
        same = receivers[i].component == e->receivers[i].component && receivers[i].hooks == e->receivers[i].hooks &&
               receivers[i].collisionLayers == e->receivers[i].collisionLayers;
      if (!same) Stale("the contact receivers of a collider on " + NameOf(e->gameObject));
    }
    for (const BodyEntry* b : bodies_) {
      std::uint32_t solid = 0, trigger = 0;
      for (const ColliderEntry* e : b->colliders) (e->isTrigger ? trigger : solid) |= e->receiverHooks;
      auto hooksOf = [](const btCollisionObject* o) {
        return static_cast<std::uint32_t>((o->getUserIndex2() & kHooks) >> kHookShift);
      };
      if (hooksOf(b->body.get()) != solid || (b->triggers && hooksOf(b->triggers.get()) != trigger))
        Stale("the hooks in the flag word of the body on " + NameOf(b->gameObject));
    }
  }

  // Each object's filter stamp and the broadphase filter bits made from it.
  const auto& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    if (!Ours(o->getUserIndex2())) continue;
    const ObjectTag* tag = TagOf(o);
    if (tag && static_cast<std::uint32_t>(o->getUserIndex()) != LayerBits(*tag))
      Stale("the layers stamped on a collision object differ from its colliders' (" +
            NameOf(tag->kind == ObjectTag::Kind::Static ? tag->collider->gameObject : tag->body->gameObject) + ")");
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (proxy && (proxy->m_collisionFilterGroup != o->getUserIndex() ||
                  proxy->m_collisionFilterMask != FilterMask(static_cast<std::uint32_t>(o->getUserIndex()))))
      Stale("a broadphase proxy's filter bits differ from its object's layers and the collision matrix");
  }

  // While no filter changed since the pairs were checked, every pair the broadphase keeps is one
  // that may touch.
  if (!filtersChanged()) {
    const btBroadphasePairArray& pairs = pairCache_->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
      const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
      const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      const bool layersMeet = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                              (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
      if (!layersMeet || !KindsMayTouch(a, b)) Stale("a broadphase pair kept after its filter turned it away");
    }
  }
}

}  // namespace roll::phys
