/*
 * Registers PlayerFinder as a component; its behaviour comes from the singleton base.
 */
#include "game/Race/PlayerFinder.h"

#include "engine/content/Reflection.h"

ROLL_COMPONENT(PlayerFinder, roll::Component)
