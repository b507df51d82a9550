#include "game/Obstacles/GateWarning.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace roll;

void GateWarning::Start() {
  // The gate's closed place is where the scene put it: its first move lands in the tween pass after
  // the first frame hooks.
  closedY = mover->objectTransform->localPosition().y;
  lastY = closedY;
}

void GateWarning::Update() {
  const Mover& gate = *mover;
  const float y = gate.objectTransform->localPosition().y;
  const float openY = closedY + gate.moveVector.y;
  constexpr float kAt = 0.02f;
  const bool atOpen = std::fabs(gate.moveVector.y) > kAt && std::fabs(y - openY) < kAt;
  const float now = Time::time();
  if (atOpen) {
    if (openSince < 0) openSince = now;
    state_ = gate.openGateWaitTime - (now - openSince) <= warnTime ? State::Warning : State::Open;
  } else {
    openSince = -1;
    // Rising back toward closed: still the moment to hurry or to wait.
    const bool closing = std::fabs(gate.moveVector.y) > kAt && (y - lastY) * (closedY - openY) > 1e-6f;
    state_ = closing ? State::Warning : State::Shut;
  }
  lastY = y;

  if (state_ == State::Open) {
    Show(openColor);
  } else if (state_ == State::Warning) {
    const bool on = std::fmod(now * blinkRate, 1.0f) < 0.5f;
    Show(on ? warnColor : shutColor * 0.35f);
  } else {
    Show(shutColor);
  }
}

void GateWarning::Show(Color colour) {
  Material* m = lamp->material();
  colour.a = m->color().a;  // a faded lamp keeps its fade
  m->SetColor(colour);
  m->SetEmission(Color(colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1));
}

// clang-format off
void GateWarning::Reflect(TypeBuilder<GateWarning>& t) {
  t.Field("mover", &GateWarning::mover).Required()
      .Field("lamp", &GateWarning::lamp).Required()
      .Field("warnTime", &GateWarning::warnTime).Min(0)
      .Field("blinkRate", &GateWarning::blinkRate).Positive()
      .Field("openColor", &GateWarning::openColor)
      .Field("warnColor", &GateWarning::warnColor)
      .Field("shutColor", &GateWarning::shutColor);
}
// clang-format on

ROLL_COMPONENT(GateWarning, roll::Component)
