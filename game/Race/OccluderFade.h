#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <unordered_map>

/// Keeps the followed racer in sight: scenery that stands between this object (the race camera)
/// and the target fades to `fadedAlpha` of its own opacity, and comes back once the view is
/// clear. The sight is four parallel lines from the camera to the target: to its centre, and
/// `targetRadius` to either side of it and above it, so that what comes into the view fades a
/// moment before it reaches the centre; surfaces below the centre (floors, markings) never cut
/// them, so only what really stands in the way fades.
///
/// `Refresh` runs after the camera has taken its place for the frame (the race camera calls it).
class OccluderFade : public roll::Component {
public:
  roll::Ref<roll::Transform> target;
  /// Layers of the renderers that may fade; parts of racers never do.
  roll::LayerMask occluderLayers;
  /// Opacity of a faded surface, as a share of its own.
  float fadedAlpha = 0.25f;
  /// Seconds a surface takes to fade out, and again to come back.
  float fadeTime = 0.15f;
  /// World units from the centre line of sight to the side and top ones.
  float targetRadius = 0.35f;

  /// Finds what stands in the way this frame and moves every fading surface one frame on.
  void Refresh();

  /// Whether the renderer's surface stands between `from` and the target this frame.
  bool Blocks(const roll::MeshRenderer& renderer, roll::Vector3 from) const;
  /// The opacity share currently applied to `renderer` (1 when it is not faded).
  float FadeOf(const roll::MeshRenderer* renderer) const;

  void OnDisable() override;

  static void Reflect(roll::TypeBuilder<OccluderFade>& t);

private:
  struct Faded {
    float baseAlpha = 1;
    float share = 1;
  };
  /// The four lines of sight of one frame and the world box that holds them.
  struct Sight {
    roll::Vector3 from, centre;
    roll::Vector3 offsets[4];
    roll::Vector3 lo, hi;
  };
  /// False when the camera sits on the target.
  bool SightFrom(roll::Vector3 from, Sight& sight) const;
  static bool Blocks(const roll::MeshRenderer& renderer, const roll::MeshFilter* filter, const Sight& sight);
  /// The renderer's mesh when it may fade, null when it never does (looked up once per renderer).
  const roll::MeshFilter* FadingMesh(const roll::MeshRenderer& renderer);
  void Apply(roll::MeshRenderer& renderer, Faded& state) const;

  std::unordered_map<roll::Ref<roll::MeshRenderer>, Faded> faded_;
  std::unordered_map<roll::Ref<roll::MeshRenderer>, roll::Ref<roll::MeshFilter>> mayFade_;
};
