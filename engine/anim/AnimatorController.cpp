#include "engine/anim/AnimatorController.h"

#include "engine/content/Reflection.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace roll {
namespace {

// Equal times are allowed and make a jump, so 0, 1, 1, 2 passes. The negated comparison also fails
// on NaN, and the second loop catches infinities and a lone NaN key, which has no neighbour to be
// compared with. No keys at all passes; such tracks are skipped when the pose is applied.
template <class Keys>
bool KeysInOrder(const Keys& keys) {
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (!(keys[i].time >= keys[i - 1].time)) return false;
  for (auto& k : keys)
    if (!std::isfinite(k.time)) return false;
  return true;
}

}  // namespace

// Returns the first match, or -1. Validate refuses repeated names, so in a compiled controller the
// match is the only one.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The index returned is also the position of the flag in each animator's own trigger list.
int AnimatorController::FindTrigger(std::string_view name) const {
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i] == name) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::Validate(std::string& reason) {
  compiled_ = false;
  if (states.empty()) {
    reason = "an animator controller needs at least one state";
    return false;
  }
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    if (s.name.empty() || s.name == AnimatorTransition::kAnyState) {
      reason = fmt::format("state {} needs a name other than \"\" and \"{}\"", i, AnimatorTransition::kAnyState);
      return false;
    }
    if (!names.insert(s.name).second) {
      reason = fmt::format("state \"{}\" is declared twice", s.name);
      return false;
    }
    if (!(s.length > 0) || !std::isfinite(s.length)) {
      reason = fmt::format("state \"{}\": length must be positive", s.name);
      return false;
    }
    for (auto& t : s.tracks)
      if (!KeysInOrder(t.keys)) {
        reason = fmt::format("state \"{}\": the keys of track \"{}\" are not in time order", s.name, t.path);
        return false;
      }
    for (auto& t : s.alphaTracks)
      if (!KeysInOrder(t.keys)) {
        reason = fmt::format("state \"{}\": the keys of alpha track \"{}\" are not in time order", s.name, t.path);
        return false;
      }
    for (auto& e : s.events) {
      if (e.function.empty()) {
        reason = fmt::format("state \"{}\": an animation event names no function", s.name);
        return false;
      }
      if (!(e.normalizedTime >= 0 && e.normalizedTime <= 1)) {
        reason =
            fmt::format("state \"{}\": event \"{}\" is at {}, outside [0, 1]", s.name, e.function, e.normalizedTime);
        return false;
      }
    }
  }
  std::set<std::string, std::less<>> triggerNames;
  for (auto& t : triggers)
    if (t.empty() || !triggerNames.insert(t).second) {
      reason = fmt::format("trigger \"{}\" is empty or declared twice", t);
      return false;
    }

  int def = defaultState.empty() ? 0 : FindState(defaultState);
  if (def < 0) {
    reason = fmt::format("the default state \"{}\" is not a state", defaultState);
    return false;
  }

  std::vector<Link> any;
  std::vector<std::vector<Link>> own(states.size());
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& tr = transitions[i];
    Link link;
    link.from = tr.from == AnimatorTransition::kAnyState ? -1 : FindState(tr.from);
    if (link.from < 0 && tr.from != AnimatorTransition::kAnyState) {
      reason =
          fmt::format("transition {}: \"{}\" is not a state (or \"{}\")", i, tr.from, AnimatorTransition::kAnyState);
      return false;
    }
    link.to = FindState(tr.to);
    if (link.to < 0) {
      reason = fmt::format("transition {}: \"{}\" is not a state", i, tr.to);
      return false;
    }
    if (!tr.trigger.empty()) {
      link.trigger = FindTrigger(tr.trigger);
      if (link.trigger < 0) {
        reason = fmt::format("transition {}: \"{}\" is not a declared trigger", i, tr.trigger);
        return false;
      }
    }
    if (tr.trigger.empty() && !tr.hasExitTime) {
      reason = fmt::format("transition {} needs a trigger or an exit time", i);
      return false;
    }
    if (tr.hasExitTime && !(tr.exitTime >= 0 && std::isfinite(tr.exitTime))) {
      reason = fmt::format("transition {}: exit time must be 0 or more", i);
      return false;
    }
    link.hasExitTime = tr.hasExitTime;
    link.exitTime = tr.exitTime;
    if (link.from < 0)
      any.push_back(link);
    else
      own[static_cast<std::size_t>(link.from)].push_back(link);
  }

  linksFrom_.assign(states.size(), any);
  for (std::size_t s = 0; s < states.size(); ++s)
    linksFrom_[s].insert(linksFrom_[s].end(), own[s].begin(), own[s].end());
  defaultIndex_ = def;
  compiled_ = true;
  return true;
}

// Only the authored data is registered. The compiled flag, default index and links are left out
// because Validate derives them.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
  t.Field("defaultState", &AnimatorController::defaultState)
      .Field("triggers", &AnimatorController::triggers)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions);
}

}  // namespace roll

namespace roll {

void Vector3Keyframe::Reflect(TypeBuilder<Vector3Keyframe>& t) {
  t.Field("time", &Vector3Keyframe::time).Field("value", &Vector3Keyframe::value);
}

void FloatKeyframe::Reflect(TypeBuilder<FloatKeyframe>& t) {
  t.Field("time", &FloatKeyframe::time).Field("value", &FloatKeyframe::value);
}

void TransformTrack::Reflect(TypeBuilder<TransformTrack>& t) {
  t.Field("path", &TransformTrack::path)
      .Field("property", &TransformTrack::property)
      .Field("interpolation", &TransformTrack::interpolation)
      .Field("keys", &TransformTrack::keys);
}

// Has no property field, unlike a transform track: the value goes to whichever SetAlpha operation
// the animator finds on the target.
void AlphaTrack::Reflect(TypeBuilder<AlphaTrack>& t) {
  t.Field("path", &AlphaTrack::path)
      .Field("interpolation", &AlphaTrack::interpolation)
      .Field("keys", &AlphaTrack::keys);
}

// Only one of the three parameters reaches a receiver, chosen by the argument type of its
// operation; a bool argument is true when intParameter is not 0.
void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& t) {
  t.Field("normalizedTime", &AnimationEvent::normalizedTime)
      .Field("function", &AnimationEvent::function)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("stringParameter", &AnimationEvent::stringParameter);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
  t.Field("name", &AnimatorState::name)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("tracks", &AnimatorState::tracks)
      .Field("alphaTracks", &AnimatorState::alphaTracks)
      .Field("events", &AnimatorState::events);
}

// from, to and trigger are plain names here; Validate resolves them, and a name it cannot find
// makes the whole controller unplayable.
void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
  t.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime);
}

}  // namespace roll

ROLL_ENUM(roll::AnimatedProperty, {{"localPosition", roll::AnimatedProperty::LocalPosition},
                                   {"localEulerAngles", roll::AnimatedProperty::LocalEulerAngles},
                                   {"localRotation", roll::AnimatedProperty::LocalRotation},
                                   {"localScale", roll::AnimatedProperty::LocalScale}})
ROLL_ENUM(roll::KeyInterpolation,
          {{"linear", roll::KeyInterpolation::Linear}, {"constant", roll::KeyInterpolation::Constant}})
ROLL_STRUCT(roll::Vector3Keyframe)
ROLL_STRUCT(roll::FloatKeyframe)
ROLL_STRUCT(roll::TransformTrack)
ROLL_STRUCT(roll::AlphaTrack)
ROLL_STRUCT(roll::AnimationEvent)
ROLL_STRUCT(roll::AnimatorState)
ROLL_STRUCT(roll::AnimatorTransition)
ROLL_ASSET(roll::AnimatorController, roll::Asset)
