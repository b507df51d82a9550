#include "game/Racers/BotTuning.h"

#include "game/Racers/BotMechanic.h"

#include "engine/content/Reflection.h"
#include "engine/physics/Rigidbody.h"

using namespace roll;

bool BotTuning::KeepsTemplate() const {
  return moveSpeed == 0 && maxVelocity == 0 && minInputTime == 0 && maxInputTime == 0 && drag == 0;
}

void BotTuning::ApplyTo(BotMechanic& bot) const {
  if (moveSpeed > 0) bot.moveSpeed = moveSpeed;
  if (maxVelocity > 0) bot.maxVelocity = maxVelocity;
  if (maxInputTime > 0) bot.SetInputTimes(minInputTime, maxInputTime);
  if (drag > 0 && bot.myBody) bot.myBody->SetDrag(drag);
}

// clang-format off
void BotTuning::Reflect(TypeBuilder<BotTuning>& t) {
  t.Field("moveSpeed", &BotTuning::moveSpeed).Range(0, 20)
      .Field("maxVelocity", &BotTuning::maxVelocity).Range(0, 40)
      .Field("minInputTime", &BotTuning::minInputTime).Range(0, 5)
      .Field("maxInputTime", &BotTuning::maxInputTime).Range(0, 5)
      .Field("drag", &BotTuning::drag).Range(0, 10)
      .Check([](const BotTuning& b, std::string& reason) {
        if (b.maxInputTime == 0 && b.minInputTime > 0) {
          reason = "minInputTime is given without maxInputTime; the decision interval is given whole";
          return false;
        }
        if (b.maxInputTime > 0 && b.minInputTime > b.maxInputTime) {
          reason = "minInputTime is above maxInputTime";
          return false;
        }
        return true;
      });
}
// clang-format on

ROLL_STRUCT(BotTuning)
