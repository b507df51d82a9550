/*
 * Defines the two static events that the currency callbacks raise.
 */
#include "game/Progress/ResourceActions.h"

namespace ResourceSystem {

roll::Event<> ResourceActions::OnMoneySet;
roll::Event<> ResourceActions::OnGemSet;

}  // namespace ResourceSystem
