#include "game/Progress/Skin.h"

#include "game/Progress/Resource.h"
#include "game/Progress/StoredValue.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/storage/Prefs.h"

namespace {
// Skin icons are drawn at twice their size on the card, like the rest of the UI art.
constexpr float kIconPixelsPerUnit = 200;
}  // namespace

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
  t.Field("model", &PlayerSkin::model)
      .Required()
      .Field("name", &PlayerSkin::name)
      .Required()
      .Field("nameKey", &PlayerSkin::nameKey)
      .Field("icon", &PlayerSkin::icon)
      .Required()
      .ContentPath()
      .Field("cost", &PlayerSkin::cost)
      .Range(0, ResourceSystem::Resource::kMaxAmount)
      .Check([](PlayerSkin& skin, std::string& why) {
        if (!skin.nameKey.empty() && !roll::Localization::HasKey(skin.nameKey)) {
          why = "nameKey: '" + skin.nameKey + "' is no key of the string tables";
          return false;
        }
        // The picture is read here, once, so that a card never meets one it cannot show.
        std::string reason;
        skin.iconSprite = roll::Sprite::FromTexture(skin.icon, reason, kIconPixelsPerUnit);
        if (skin.iconSprite) return true;
        why = "'icon': " + reason;
        return false;
      });
}

ROLL_STRUCT(Skin)
ROLL_STRUCT(PlayerSkin)
