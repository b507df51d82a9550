#pragma once

/// While debug drawing is on, outlines every trigger collider each frame (orange), so the
/// checkpoints, kill floors and finish lines of a course can be seen.
void AddTriggerVolumeDrawing();
