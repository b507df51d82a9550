#include "game/Progress/Skin.h"

#include "game/Progress/StoredValue.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

void Skin::Reflect(roll::TypeBuilder<Skin>& t) { t.Field("model", &Skin::model).Required(); }

void PlayerSkin::SetIsPurchased(bool value) {
  isPurchased = value;
  SaveSkin(value);
}

bool PlayerSkin::SaveSkin(bool purchased) const {
  if (roll::Prefs::SetInt(name, purchased ? 1 : 0)) return true;
  roll::log::Error("progress", "could not store skin \"{}\"", name);
  return false;
}

void PlayerSkin::LoadSkin() {
  if (!roll::Prefs::HasKey(name)) SaveSkin(false);
  isPurchased = StoredValue::Int(name).value_or(0) == 1;
}

void PlayerSkin::Reflect(roll::TypeBuilder<PlayerSkin>& t) {
  t.Field("model", &PlayerSkin::model).Required()
      .Field("name", &PlayerSkin::name).Required()
      .Field("icon", &PlayerSkin::icon).ContentPath()
      .Field("cost", &PlayerSkin::cost).Min(0);
}

ROLL_STRUCT(Skin)
ROLL_STRUCT(PlayerSkin)
