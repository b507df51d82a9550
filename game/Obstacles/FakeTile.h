#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

/// A floor tile that is real or fake. The first racer to touch it reveals which: a fake tile
/// vanishes (its look and collider go, its fake obstacle shows, an effect plays); a real tile
/// swaps to its real look and hides its real obstacle. Later entries change nothing.
class FakeTile : public roll::Component {
public:
  /// Layers whose colliders reveal the tile.
  roll::LayerMask mask;
  bool isFake = true;
  roll::Ref<roll::Collider> myCollider;
  roll::Ref<roll::GameObject> visual;
  roll::Ref<roll::GameObject> normalTileModel;
  roll::Ref<roll::GameObject> realTileModel;
  roll::Ref<roll::ParticleSystem> disapperEffect;
  roll::Ref<roll::GameObject> fakeObstacle;
  roll::Ref<roll::GameObject> realObstacle;

  bool CheckedTile() const { return checkedTile; }

  void OnTriggerEnter(roll::Collider* other) override;

  static void Reflect(roll::TypeBuilder<FakeTile>& t);

private:
  bool checkedTile = false;
};
