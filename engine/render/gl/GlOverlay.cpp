#include "engine/render/gl/GlOverlay.h"

namespace roll {
namespace {

GlOverlayKind& Installed() {
  // A function's static: the UI layer installs its pass from a static initialiser.
  static GlOverlayKind kind;
  return kind;
}

}  // namespace

void SetGlOverlay(GlOverlayKind kind) { Installed() = kind; }

const GlOverlayKind& InstalledGlOverlay() { return Installed(); }

}  // namespace roll
