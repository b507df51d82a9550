#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

/// A world's sky. A world brings it in its template: when the world is placed in the race
/// scene, every camera the scene holds (active or not yet) clears to `skyColor`, so the flight
/// and the race camera both see this world's sky. The world's fog and ambient light come with
/// a `SceneLighting` beside it.
class WorldLook : public roll::Component {
public:
  roll::Color skyColor{0.62f, 0.83f, 0.96f, 1};

  void OnEnable() override;

  static void Reflect(roll::TypeBuilder<WorldLook>& t);
};
