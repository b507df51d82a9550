// Built only by the tests named GameMechanic.StepHooksCannotBeReplaced, which expect the
// compiler to refuse it: a racer that replaced one of the base's per-step hooks could skip
// the ground check or read its inputs after moving.
#include "game/Racers/GameMechanic.h"

class ShortcutRacer : public GameMechanic {
public:
  void REPLACED_HOOK() override { Move(); }

protected:
  void Move() override {}
  void HandleInputs() override {}
};

ShortcutRacer* MakeShortcutRacer() { return new ShortcutRacer(); }
