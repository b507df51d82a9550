#pragma once

#include "game/Core/StaticInstance.h"

/// Marks the player's racer object: its single instance is the way to that object.
class PlayerFinder : public Utility::Singleton<PlayerFinder> {};
