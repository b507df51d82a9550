#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <vector>

/// A burst of sparks for a moment worth celebrating (a purchase). The sparks are the object's
/// children, laid out in content where each one ends its flight; `Play` shows the object and sends
/// every spark from the middle out to its place, spinning and fading, then hides the object.
/// Playing again during a burst starts it over.
class UiBurst : public roll::Component {
public:
  /// Seconds of one burst.
  float duration = 0.7f;

  void Awake() override;

  void Play();
  /// True from `Play` until the sparks have faded.
  bool IsPlaying() const { return playing; }

  static void Reflect(roll::TypeBuilder<UiBurst>& t);

private:
  struct Spark {
    roll::Ref<roll::RectTransform> rect;
    roll::Vector2 place;
  };
  std::vector<Spark> sparks;
  bool playing = false;
};
