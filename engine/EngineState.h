#pragma once

namespace roll {

/// Puts the engine's process-wide state back as a freshly started program has it: pending
/// scene loads and the scene source, every scene and object with their routines, the physics
/// world and its collision matrix, tweens, time, input, the UI's pointers and selection, the
/// audio backend and listener, the app's frame-rate wishes and lifecycle, the screen size,
/// render settings and debug drawing, and the random generator's seed.
///
/// Left alone is what lasts for the run: the content loader's caches, the type registry and the
/// layer names; and the services a caller installs and removes itself (the store, haptics and
/// the social platform), so that a test can start a scene over with the same store.
///
/// Fixtures, benchmarks, fuzz targets and tools call it before they set up what they install
/// (an audio backend, an input or scene source) and again when they are done.
void ResetEngineState();

}  // namespace roll
