#pragma once

#include "game/Obstacles/Mover.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

/// The lamp over a sliding gate, telling racers what the gate is about to do: green while it
/// stands open, blinking for the last `warnTime` seconds before it shuts and while it rises, red
/// while it is shut (or on its way down again). It reads the gate's own timetable and position
/// and changes nothing of the gate.
class GateWarning : public roll::Component {
public:
  roll::Ref<Mover> mover;
  roll::Ref<roll::MeshRenderer> lamp;
  /// Seconds before the gate starts to shut from which the lamp blinks.
  float warnTime = 0.9f;
  /// Blinks per second.
  float blinkRate = 6;
  roll::Color openColor{0.29f, 0.88f, 0.42f, 1};
  roll::Color warnColor{1.0f, 0.72f, 0.12f, 1};
  roll::Color shutColor{1.0f, 0.35f, 0.31f, 1};

  enum class State { Shut, Open, Warning };
  State state() const { return state_; }

  void Start() override;
  void Update() override;

  static void Reflect(roll::TypeBuilder<GateWarning>& t);

private:
  void Show(roll::Color colour);

  float closedY = 0;
  float lastY = 0;
  float openSince = -1;
  State state_ = State::Shut;
};
