#include "engine/anim/Animator.h"

#include "engine/anim/TrackSampler.h"
#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace roll {
namespace {

/// A chain of transitions that take no time (exit time 0 both ways) would never end; past this
/// many in one frame the animator stays where it is until the next frame.
constexpr int kMaxTransitionsPerFrame = 64;

// Slots in live can be null: OnDisable clears its slot in place and RunPass removes the empty ones
// once its loop is over. registered keeps the pass from being added twice, which would advance
// every animator twice a frame.
struct Registry {
  std::vector<Ref<Animator>> live;  // enabled animators on active objects, in enabling order
  bool registered = false;
};

Registry& R() {
  static Registry r;
  return r;
}

// GetCurrentStateName returns a reference, so the "no state" case needs a string that outlives the
// call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

// Restarts at the default state even if the same controller is still bound. Bind returns early in
// that case, so triggers set while the animator was disabled are kept. If binding fails, state_
// stays -1 and RunPass tries again each frame.
void Animator::OnEnable() {
  Registry& r = R();
  if (!r.registered) {
    r.registered = true;
    PlayerLoop::AddSystem(PlayerLoop::Phase::Animators, [] { Animator::RunPass(); });
  }
  r.live.push_back(this);
  ++run_;
  state_ = -1;
  if (Bind()) {
    BindTargets();
    Enter(bound_->defaultStateIndex());
  }
}

void Animator::OnDisable() {
  // The slot is cleared, not erased: an event can disable an animator while RunPass walks live by
  // index, and erasing would shift later animators under the loop and leave its count too large.
  for (auto& a : R().live)
    if (a.get() == this) a.Reset();
}

void Animator::RunPass() {
  Registry& r = R();
  // Animators enabled during the pass (by an animation event) start at the next frame.
  const std::size_t count = r.live.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Indexed afresh each time, because an animator enabled by an event appends to live and may
    // move its storage.
    Animator* a = r.live[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    // Catches a controller swapped since the last pass, and also one that SetTrigger has already
    // bound, where only state_ is still -1. Both start over at the default state.
    if (a->controller.get() != a->bound_ || a->state_ < 0) {
      if (!a->Bind()) continue;
      a->BindTargets();
      a->Enter(a->bound_->defaultStateIndex());
    }
    double dt = a->updateMode == AnimatorUpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime();
    // A speed of 0 or less still calls Advance with zero seconds, so a set trigger without an exit
    // time is taken and the pose is still written.
    a->Advance(dt * std::max(0.0f, a->speed));
  }
  std::erase_if(r.live, [](const Ref<Animator>& a) { return !a; });
}

// Makes bound_ match controller and returns whether it can be played. A change drops the state,
// triggers and targets, since their indices belong to the old controller. Targets are not resolved
// here; the caller runs BindTargets before entering a state.
bool Animator::Bind() {
  AnimatorController* c = controller.get();
  if (c && c == bound_) return true;
  // Tells an Advance further up the call stack that its state index no longer holds.
  if (bound_ || state_ >= 0) ++run_;
  bound_ = nullptr;
  state_ = -1;
  triggers_.clear();
  trackTargets_.clear();
  alphaTargets_.clear();
  if (!c) return false;
  if (!c->compiled()) {
    // A rejected controller is neither validated nor logged again each frame. Once something else
    // validates it successfully, compiled() is true and this check is not reached.
    if (c == rejected_) return false;
    std::string reason;
    if (!c->Validate(reason)) {
      log::Error("anim", "{}: animator controller '{}' cannot play: {}", gameObject()->name(),
                 c->path().empty() ? std::string("(made in code)") : c->path(), reason);
      rejected_ = c;
      return false;
    }
  }
  bound_ = c;
  // One flag per trigger, at the same index as in the controller's list; Link::trigger and
  // FindTrigger use that index.
  triggers_.assign(c->triggers.size(), 0);
  return true;
}

Transform* Animator::FindTarget(const std::string& path) const {
  return path.empty() ? transform() : transform()->Find(path);
}

// Resolves every track path once, so that ApplyPose needs no lookups. A failed lookup still adds
// an empty entry, because ApplyPose pairs tracks and targets by index. Missing paths go through a
// set, so a path used by several states is reported once.
void Animator::BindTargets() {
  const auto& states = bound_->states;
  trackTargets_.assign(states.size(), {});
  alphaTargets_.assign(states.size(), {});
  std::set<std::string> missing;
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (auto& track : states[s].tracks) {
      Transform* t = FindTarget(track.path);
      if (!t) missing.insert(track.path);
      trackTargets_[s].push_back(t);
    }
    for (auto& track : states[s].alphaTracks) {
      AlphaBinding b;
      if (Transform* t = FindTarget(track.path)) {
        // The first component with a SetAlpha operation taking a float wins; later ones on the
        // same object are not driven.
        for (auto& c : t->gameObject()->components()) {
          const OperationInfo* op = TypeRegistry::FindOperation(TypeRegistry::TypeOf(c.get()), "SetAlpha");
          if (op && op->arg.kind == ArgKind::Float) {
            b.target = c.get();
            b.setAlpha = op;
            break;
          }
        }
        if (!b.setAlpha)
          log::Warn("anim", "{}: no component with a SetAlpha(float) operation on '{}'", gameObject()->name(),
                    track.path);
      } else {
        missing.insert(track.path);
      }
      alphaTargets_[s].push_back(b);
    }
  }
  for (auto& path : missing)
    log::Warn("anim", "{}: animated object '{}' not found below the animator", gameObject()->name(), path);
}

// Only marks the state as fresh. entered_ makes the next FireEvents include an event at time 0;
// events and pose are left to Advance.
void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  entered_ = true;
}

// self must be tested first: it is null once the animator is destroyed, and the remaining tests
// read its members. A changed run_ reveals a restart even when the animator is enabled again with
// the same controller.
bool Animator::StillRunning(const Ref<Animator>& self, std::uint64_t run) const {
  return self && run_ == run && bound_ && controller.get() == bound_ && isActiveAndEnabled();
}

void Animator::Advance(double seconds) {
  const Ref<Animator> self(this);
  const std::uint64_t run = run_;
  double budget = seconds;
  int hops = 0;
  for (;;) {
    const AnimatorState& st = bound_->states[static_cast<std::size_t>(state_)];
    const double length = st.length;
    const double from = time_ / length;
    const double to = (time_ + budget) / length;

    bool found = false;
    AnimatorController::Link next;
    double at = 0;
    if (hops < kMaxTransitionsPerFrame) {
      for (const auto& link : bound_->LinksFrom(state_)) {
        if (link.trigger >= 0 && !triggers_[static_cast<std::size_t>(link.trigger)]) continue;
        double x = from;
        if (link.hasExitTime) {
          if (st.loop && link.exitTime <= 1)
            x = link.exitTime + std::max(0.0, std::ceil(from - link.exitTime));
          else
            x = std::max(from, static_cast<double>(link.exitTime));
        }
        if (x <= to && (!found || x < at)) {
          found = true;
          next = link;
          at = x;
        }
      }
    } else if (hops == kMaxTransitionsPerFrame) {
      log::Warn("anim", "{}: {} transitions in one frame; no more are taken until the next frame", gameObject()->name(),
                kMaxTransitionsPerFrame);
      ++hops;
    }

    const double stopSeconds = found ? at * length : time_ + budget;
    if (!FireEvents(from, stopSeconds / length)) return;
    if (!StillRunning(self, run)) return;
    entered_ = false;
    budget = std::max(0.0, budget - (stopSeconds - time_));
    time_ = stopSeconds;
    if (!found) break;
    ++hops;
    if (next.trigger >= 0) {
      auto& trigger = triggers_[static_cast<std::size_t>(next.trigger)];
      if (!trigger) continue;  // an event reset it meanwhile
      trigger = 0;
    }
    Enter(next.to);
  }
  ApplyPose();
}

bool Animator::FireEvents(double from, double to) {
  const AnimatorState& st = bound_->states[static_cast<std::size_t>(state_)];
  if (st.events.empty()) return true;
  // Every crossing of an event's time in (from, to] — [from, to] right after entering the
  // state — in time order, so that a long frame replays what it skipped.
  std::vector<std::pair<double, std::size_t>> due;
  for (std::size_t i = 0; i < st.events.size(); ++i) {
    const double u = st.events[i].normalizedTime;
    if (!st.loop) {
      if ((entered_ ? u >= from : u > from) && u <= to) due.emplace_back(u, i);
      continue;
    }
    // k is the loop in which the event is next due. With the event at 0.25, from 1.5 and to 3.5,
    // floor(1.25) + 1 = 2, so it fires at 2.25 and 3.25. From exactly 1.25 the result is also 2,
    // which skips the crossing already fired.
    double k = entered_ ? std::ceil(from - u) : std::floor(from - u) + 1;
    for (k = std::max(0.0, k); k + u <= to; k += 1) due.emplace_back(k + u, i);
  }
  if (due.empty()) return true;
  // Pairs sort by time, then by index, so events due at the same moment fire in declaration order.
  std::sort(due.begin(), due.end());
  const Ref<Animator> self(this);
  const std::uint64_t run = run_;
  for (auto& [when, index] : due) {
    CallEvent(st.events[index]);
    if (!StillRunning(self, run)) return false;
  }
  return true;
}

// Calls the operation on every component that has it, not just the first. The receivers and the
// object's name are copied beforehand, because a call may change the component list or destroy the
// object.
void Animator::CallEvent(const AnimationEvent& e) {
  std::vector<Ref<Component>> receivers;
  for (auto& c : gameObject()->components()) receivers.emplace_back(c.get());
  const std::string objectName = gameObject()->name();
  bool received = false;
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const OperationInfo* op = TypeRegistry::FindOperation(TypeRegistry::TypeOf(c), e.function);
    if (!op) continue;
    // Set before the argument is checked, so an unsupported argument type gives its own warning
    // and not "no receiver" as well.
    received = true;
    Argument arg;
    switch (op->arg.kind) {
      case ArgKind::None: break;
      case ArgKind::Bool: arg = Argument::Bool(e.intParameter != 0); break;
      case ArgKind::Int: arg = Argument::Int(e.intParameter); break;
      case ArgKind::Float: arg = Argument::Float(e.floatParameter); break;
      case ArgKind::String: arg = Argument::String(e.stringParameter); break;
      default:
        log::Warn("anim", "{}: animation event '{}' cannot pass a {} argument", objectName, e.function,
                  op->arg.ToString());
        continue;
    }
    op->Invoke(c, arg);
  }
  if (!received) log::Warn("anim", "{}: animation event '{}' has no receiver", objectName, e.function);
}

void Animator::ApplyPose() {
  const AnimatorState& st = bound_->states[static_cast<std::size_t>(state_)];
  const double length = st.length;
  const auto t = static_cast<float>(st.loop ? std::fmod(time_, length) : std::min(time_, length));
  const auto& targets = trackTargets_[static_cast<std::size_t>(state_)];
  for (std::size_t i = 0; i < st.tracks.size(); ++i) {
    const TransformTrack& track = st.tracks[i];
    Transform* target = targets[i].get();
    if (!target || track.keys.empty()) continue;
    switch (track.property) {
      case AnimatedProperty::LocalPosition: target->SetLocalPosition(TrackSampler::SampleVector3(track, t)); break;
      case AnimatedProperty::LocalEulerAngles:
        target->SetLocalEulerAngles(TrackSampler::SampleVector3(track, t));
        break;
      case AnimatedProperty::LocalRotation: target->SetLocalRotation(TrackSampler::SampleRotation(track, t)); break;
      case AnimatedProperty::LocalScale: target->SetLocalScale(TrackSampler::SampleVector3(track, t)); break;
    }
  }
  const auto& alphas = alphaTargets_[static_cast<std::size_t>(state_)];
  for (std::size_t i = 0; i < st.alphaTracks.size(); ++i) {
    const AlphaTrack& track = st.alphaTracks[i];
    if (track.keys.empty() || !alphas[i].setAlpha) continue;
    if (Component* c = alphas[i].target.get())
      alphas[i].setAlpha->Invoke(c, Argument::Float(TrackSampler::SampleAlpha(track, t)));
  }
}

// Binds first, so a trigger can be set before the animator is enabled or right after its
// controller is swapped. The later Bind finds the same controller and keeps the flag.
void Animator::SetTrigger(const std::string& name) {
  if (!Bind()) {
    log::Warn("anim", "{}: SetTrigger('{}') on an animator without a playable controller", gameObject()->name(), name);
    return;
  }
  int i = bound_->FindTrigger(name);
  if (i < 0) {
    log::Warn("anim", "{}: the controller has no trigger '{}'", gameObject()->name(), name);
    return;
  }
  triggers_[static_cast<std::size_t>(i)] = 1;
}

// Does not bind: a controller that is not bound yet has no set triggers to clear. Unknown names
// are ignored silently, unlike in SetTrigger.
void Animator::ResetTrigger(const std::string& name) {
  if (!bound_ || controller.get() != bound_) return;
  int i = bound_->FindTrigger(name);
  if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  if (!bound_ || controller.get() != bound_) return false;
  int i = bound_->FindTrigger(name);
  return i >= 0 && triggers_[static_cast<std::size_t>(i)];
}

// Does not ask whether the animator is enabled, so a disabled one still reports the state it
// stopped in.
const AnimatorState* Animator::CurrentState() const {
  // The bound controller is only read while the field still refers to it.
  if (!bound_ || state_ < 0 || controller.get() != bound_) return nullptr;
  return &bound_->states[static_cast<std::size_t>(state_)];
}

const std::string& Animator::GetCurrentStateName() const {
  const AnimatorState* s = CurrentState();
  return s ? s->name : EmptyName();
}

bool Animator::IsInState(std::string_view name) const {
  const AnimatorState* s = CurrentState();
  return s && s->name == name;
}

float Animator::GetNormalizedTime() const {
  const AnimatorState* s = CurrentState();
  // Validate only accepts positive lengths, so this cannot divide by zero.
  return s ? static_cast<float>(time_ / s->length) : 0.0f;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace roll

ROLL_ENUM(roll::AnimatorUpdateMode,
          {{"Normal", roll::AnimatorUpdateMode::Normal}, {"UnscaledTime", roll::AnimatorUpdateMode::UnscaledTime}})
ROLL_COMPONENT(roll::Animator, roll::Component)
