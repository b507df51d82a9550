#include "game/Progress/Level.h"

#include "engine/content/JsonTemplate.h"
#include "engine/content/Reflection.h"

void Level::Reflect(roll::TypeBuilder<Level>& t) {
  t.Field("levelWorldTemplate", &Level::levelWorldTemplate)
      .Required()
      .Field("levelWorldImage", &Level::levelWorldImage)
      .ContentPath()
      .Field("bots", &Level::bots)
      .Check([](Level& level, std::string& reason) {
        // The picture is read here, once, so that the menu never meets one it cannot show.
        if (!level.levelWorldImage.empty()) {
          std::string why;
          level.worldImageSprite = roll::Sprite::FromTexture(level.levelWorldImage, why);
          if (!level.worldImageSprite) {
            reason = "'levelWorldImage': " + why;
            return false;
          }
        }
        // The race opening flies the camera along the world's path, the children of the
        // object tagged kCameraPathTag; a world without one cannot open a race.
        const auto* world = dynamic_cast<const roll::JsonTemplate*>(level.WorldTemplate());
        if (!world) return true;
        const roll::JsonTemplate::Tagged* path = world->FindTagged(kCameraPathTag);
        if (path && path->childCount > 0) return true;
        reason = "the world '" + world->path() + "' has no " + (path ? "point under its " : "") + "object tagged \"" +
                 kCameraPathTag + "\" (the opening camera path)";
        return false;
      });
}

ROLL_STRUCT(Level)
