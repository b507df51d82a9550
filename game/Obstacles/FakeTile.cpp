/*
 * Resolves a tile on the first trigger entry from a collider whose layer is in mask, switching one
 * of two sets of objects according to isFake. The checkedTile flag latches the outcome, and
 * nothing here clears it.
 */
#include "game/Obstacles/FakeTile.h"

#include "engine/core/GameObject.h"

using namespace roll;

namespace {

// None of the tile's references is marked required, so an unset one is skipped and the rest of the
// reveal still happens.
void SetActiveIfSet(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void FakeTile::OnTriggerEnter(Collider* other) {
  if (checkedTile) return;
  if (!other || !mask.Contains(other->gameObject()->layer())) return;
  // Set only after the mask test, so a collider on another layer does not use up the single
  // reveal.
  checkedTile = true;
  if (isFake) {
    SetActiveIfSet(fakeObstacle, true);
    SetActiveIfSet(visual, false);
    if (myCollider) myCollider->SetEnabled(false);
    if (disapperEffect) disapperEffect->Play();
  } else {
    SetActiveIfSet(realObstacle, false);
    SetActiveIfSet(normalTileModel, false);
    SetActiveIfSet(realTileModel, true);
  }
}

void FakeTile::Reflect(TypeBuilder<FakeTile>& t) {
  t.Field("mask", &FakeTile::mask)
      .Field("isFake", &FakeTile::isFake)
      .Field("myCollider", &FakeTile::myCollider)
      .Field("visual", &FakeTile::visual)
      .Field("normalTileModel", &FakeTile::normalTileModel)
      .Field("realTileModel", &FakeTile::realTileModel)
      .Field("disapperEffect", &FakeTile::disapperEffect)
      .Field("fakeObstacle", &FakeTile::fakeObstacle)
      .Field("realObstacle", &FakeTile::realObstacle);
}

ROLL_COMPONENT(FakeTile, roll::Component)
