#pragma once

/// Abandoning the running race for a fresh one: the restart popup's button and the desktop's
/// R key take this one path.
namespace RaceRestart {

/// The player's finish in the running race stops counting (no ranking table, no level), and
/// the race scene loads anew behind the loading screen; the time scale is left alone. Does
/// nothing outside a race or while a load is under way (a second press would start a second
/// load). A race scene started on its own goes through the boot scene (see
/// `GameSceneManager::Request`). Returns true when a load was begun.
bool RestartRace();

}  // namespace RaceRestart
