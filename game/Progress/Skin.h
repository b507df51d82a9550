#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

/// A racer's look: the template of the visual model placed inside the racer.
class Skin {
public:
  roll::Ref<roll::ObjectTemplate> model;

  static void Reflect(roll::TypeBuilder<Skin>& t);
};

/// A skin the player can own: its name (also its store key: 1 = purchased), shop icon and cost.
class PlayerSkin : public Skin {
public:
  std::string name;
  /// The key of the name as the shop shows it, in the player's language; "" shows none.
  std::string nameKey;
  /// Content path of the picture on the skin's shop card: a PNG inside the content folder,
  /// read when the database loads (a missing or unreadable picture is a content error).
  std::string icon;
  /// Price in coins, at most the most money can hold.
  float cost = 0;

  bool IsPurchased() const { return isPurchased; }
  /// Sets the flag and stores 1 or 0 under `name` at once.
  void SetIsPurchased(bool value);
  float Cost() const { return cost; }
  /// The sprite of `icon`, made when the database loaded; lives as long as the database.
  roll::Sprite* IconSprite() const { return iconSprite.get(); }
  /// Stores 1 or 0 under `name` without touching the flag in memory; false (logged) when the
  /// store could not keep it.
  bool SaveSkin(bool purchased) const;
  /// Creates the key with 0 when absent; then the flag is (stored value = 1). A value of
  /// another type counts as not purchased.
  void LoadSkin();

  static void Reflect(roll::TypeBuilder<PlayerSkin>& t);

private:
  bool isPurchased = false;
  std::shared_ptr<roll::Sprite> iconSprite;
};
