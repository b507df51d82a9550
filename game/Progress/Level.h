#pragma once

#include "game/Racers/BotTuning.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"

#include <string>

/// One world of the level list: the content placed into the race scene when it is played,
/// its picture, and how hard its bots race.
class Level {
public:
  roll::Ref<roll::ObjectTemplate> levelWorldTemplate;
  /// Content path of the world's picture.
  std::string levelWorldImage;
  /// How hard the level's bots race; left out, they race as the bot template says.
  BotTuning bots;

  roll::ObjectTemplate* WorldTemplate() const { return levelWorldTemplate.get(); }
  const std::string& LevelWorldImage() const { return levelWorldImage; }

  /// The tag of the object whose children are the race opening's camera path; each world
  /// brings one.
  static constexpr const char* kCameraPathTag = "AnimationPointsParent";

  static void Reflect(roll::TypeBuilder<Level>& t);
};
