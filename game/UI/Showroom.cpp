#include "game/UI/Showroom.h"

#include "engine/content/Reflection.h"
#include "engine/core/Instantiate.h"
#include "engine/tween/TransformShortcuts.h"

using namespace roll;

void Showroom::Start() {
  modelIndex = skinDatabase->EquipedSkinIndex();
  currentModel = Ref<GameObject>(Place(modelIndex, mainSpawnPosition->position()));
}

GameObject* Showroom::Place(int skinIndex, Vector3 at) {
  if (skinIndex < 0 || skinIndex >= static_cast<int>(skinDatabase->skins.size())) return nullptr;
  ObjectTemplate* model = skinDatabase->skins[static_cast<std::size_t>(skinIndex)].model.get();
  if (!model) return nullptr;
  // Built at the scene's root, so that it stands at its template's own pose, then moved to the
  // spot and adopted keeping its world pose.
  GameObject* go = Instantiate(*model, nullptr);
  go->transform()->SetPosition(at);
  go->transform()->SetParent(transform(), true);
  return go;
}

void Showroom::ShowNewSkin(int skinIndex) {
  if (skinIndex == modelIndex) return;
  const bool forward = modelIndex < skinIndex;
  if (forward)
    ModelChangeAnimation(nextSpawnPosition.get(), previousSpawnPosition.get(), skinIndex);
  else
    ModelChangeAnimation(previousSpawnPosition.get(), nextSpawnPosition.get(), skinIndex);
  modelIndex = skinIndex;
}

void Showroom::CutChange() {
  if (!sequence.IsPlaying()) return;
  if (GameObject* leaving = currentModel.get()) Object::Destroy(leaving);
  currentModel = newModel;
  newModel = {};
  sequence.Kill(false);
}

void Showroom::ModelChangeAnimation(Transform* newModelSpawn, Transform* oldModelTarget, int skinIndex) {
  CutChange();
  sequence = Sequence::Create();
  newModel = Ref<GameObject>(Place(skinIndex, newModelSpawn->position()));
  if (GameObject* old = currentModel.get())
    sequence.Join(tween::DOMove(old->transform(), oldModelTarget->position(), animationDuration));
  if (GameObject* arriving = newModel.get())
    sequence.Join(tween::DOMove(arriving->transform(), mainSpawnPosition->position(), animationDuration));
  const Ref<Showroom> self(this);
  sequence.OnComplete([self] {
    Showroom* s = self.get();
    if (!s) return;
    if (GameObject* left = s->currentModel.get()) Object::Destroy(left);
    s->currentModel = s->newModel;
    s->newModel = {};
  });
  sequence.Play();
}

void Showroom::StaticModel() {
  CutChange();
  const int equipped = skinDatabase->EquipedSkinIndex();
  if (modelIndex == equipped) {
    // The equipped model may have been cut short on its way in (picked again just before the
    // shop closed): it stands on the stage at once, as the idle showroom has it.
    if (GameObject* shown = currentModel.get()) shown->transform()->SetPosition(mainSpawnPosition->position());
    return;
  }
  if (GameObject* shown = currentModel.get()) Object::Destroy(shown);
  modelIndex = equipped;
  currentModel = Ref<GameObject>(Place(equipped, mainSpawnPosition->position()));
}

// clang-format off
void Showroom::Reflect(TypeBuilder<Showroom>& t) {
  t.Field("skinDatabase", &Showroom::skinDatabase).Required()
      .Field("mainSpawnPosition", &Showroom::mainSpawnPosition).Required()
      .Field("nextSpawnPosition", &Showroom::nextSpawnPosition).Required()
      .Field("previousSpawnPosition", &Showroom::previousSpawnPosition).Required()
      .Field("animationDuration", &Showroom::animationDuration).Min(0);
}
// clang-format on

ROLL_COMPONENT(Showroom, roll::Component)
