#pragma once

/// Puts the engine's process-wide state back (`roll::ResetEngineState`) and then the game's own:
/// the race's result flags, the player's display name as read this run, the start-up
/// component's single instance and the scene the boot scene's loader goes to. What lasts for
/// the whole run stays: loaded data assets and the object pools.
///
/// Test fixtures, benchmarks, fuzz targets and tools that load game scenes one after another
/// call it before they set up what they install and again when they are done.
void ResetGameState();

/// Only the game's own part of that: the race's result flags, the display name as read this
/// run, the start-up component's single instance and the boot loader's next scene. A running
/// game that starts its scenes over (the developer's content reload) calls it after emptying
/// the world, keeping its window, sound and input.
void ResetGameStatics();
