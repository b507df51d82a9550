/*
 * Stores who finished and when; the place stays 0 until SetPosition.
 */
#include "game/Race/FinishedRacer.h"

FinishedRacer::FinishedRacer(bool isPlayer, float time) : isPlayer(isPlayer), time(time) {}
