#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/Core/StaticInstance.h"
#include "game/Progress/PlayerSkinDatabase.h"

/// The 3D stage of the shop: shows one skin's model at the main spot and, when the selection
/// changes, slides the old model out to one side while the new one comes in from the other
/// (from the next side when the new skin comes later in the list). The models are children of
/// the showroom and keep their templates' own rotation.
class Showroom : public Utility::Singleton<Showroom> {
public:
  roll::Ref<PlayerSkinDatabase> skinDatabase;
  roll::Ref<roll::Transform> mainSpawnPosition;
  roll::Ref<roll::Transform> nextSpawnPosition;
  roll::Ref<roll::Transform> previousSpawnPosition;
  /// Seconds of a model change.
  float animationDuration = 0.67f;
  /// The model on show (or leaving, during a change), and the one arriving during a change.
  roll::Ref<roll::GameObject> currentModel;
  roll::Ref<roll::GameObject> newModel;
  /// The running model change.
  roll::Sequence sequence;
  /// Skin of the model that is shown or arriving.
  int modelIndex = 0;

  /// Places the equipped skin's model at the main spot.
  void Start() override;

  void ShowNewSkin(int skinIndex);
  /// Back to the equipped skin's model at the main spot, at once (the shop closes).
  void StaticModel();

  static void Reflect(roll::TypeBuilder<Showroom>& t);

private:
  void ModelChangeAnimation(roll::Transform* newModelSpawn, roll::Transform* oldModelTarget, int skinIndex);
  /// Cuts a running change short: the leaving model goes, the arriving one stays where it is.
  void CutChange();
  /// A new model of skin `skinIndex` at `at`, child of the showroom with the template's rotation.
  roll::GameObject* Place(int skinIndex, roll::Vector3 at);
};
