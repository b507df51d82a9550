#pragma once

#include "game/Racers/BotTuning.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <memory>

#include <string>

/// One world of the level list: the content placed into the race scene when it is played,
/// its picture, and how hard its bots race.
class Level {
public:
  roll::Ref<roll::ObjectTemplate> levelWorldTemplate;
  /// Content path of the world's picture (a PNG inside the content folder, read when the list
  /// loads), or empty for none.
  std::string levelWorldImage;
  /// How hard the level's bots race; left out, they race as the bot template says.
  BotTuning bots;

  roll::ObjectTemplate* WorldTemplate() const { return levelWorldTemplate.get(); }
  const std::string& LevelWorldImage() const { return levelWorldImage; }
  /// The sprite of `levelWorldImage`, made when the list loaded; null without a picture. Lives
  /// as long as the list.
  roll::Sprite* WorldImageSprite() const { return worldImageSprite.get(); }

  /// The tag of the object whose children are the race opening's camera path; each world
  /// brings one.
  static constexpr const char* kCameraPathTag = "AnimationPointsParent";

  static void Reflect(roll::TypeBuilder<Level>& t);

private:
  std::shared_ptr<roll::Sprite> worldImageSprite;
};
