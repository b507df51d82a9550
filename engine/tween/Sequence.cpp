/*
 * Builds a timeline through a handle. Each edit goes through `Editable`, and those that add a
 * tween also through `Place`, which takes the tween out of `Tweens` and gives it to the sequence.
 * A refused call leaves the timeline as it was and still returns the handle, so a chain carries
 * on. Call order matters, because positions come from the length and last start left by earlier
 * calls.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/Tweens.h"

#include <memory>

namespace roll {

Sequence Sequence::Create() { return Sequence(Tweens::Add(std::make_unique<SequenceTween>())); }

SequenceTween* Sequence::Editable(const char* what) const {
  // The unchecked cast relies on the id naming a `SequenceTween`, as the one from `Create` does.
  auto* seq = static_cast<SequenceTween*>(get());
  if (!seq) return nullptr;
  if (seq->started() || seq->parent()) {
    log::Warn("tween", "{} ignored: the sequence has started or is nested in another", what);
    return nullptr;
  }
  return seq;
}

void Sequence::Place(const char* what, float at, bool atEnd, bool join, const TweenRef& tween) {
  SequenceTween* seq = Editable(what);
  if (!seq) return;
  TweenBase* t = Tweens::Find(tween.id());
  if (!t) {
    log::Warn("tween", "{} ignored: the tween has ended", what);
    return;
  }
  // Without the first test a sequence could come to own itself.
  if (t == seq || t->parent() || t->started() || t->elapsed() > 0) {
    log::Warn("tween", "{} ignored: only a fresh top-level tween can go into a sequence", what);
    return;
  }
  // After one 0.3 s tween at 0, Append starts the next at 0.3 and Join starts it at 0.
  const double start = atEnd ? seq->duration() : (join ? seq->lastStart() : static_cast<double>(at));
  seq->AddTween(start, Tweens::Detach(t));
}

Sequence& Sequence::Append(const TweenRef& tween) {
  Place("Append", 0, true, false, tween);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  Place("Join", 0, false, true, tween);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenRef& tween) {
  Place("Insert", atPosition, false, false, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceTween* seq = Editable("AppendInterval")) seq->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceTween* seq = Editable("PrependInterval")) seq->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Callbacks leave `lastStart` alone, so a Join after this still lines up with the last tween or
  // interval.
  if (SequenceTween* seq = Editable("AppendCallback")) seq->AddCallback(seq->duration(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (SequenceTween* seq = Editable("InsertCallback")) seq->AddCallback(atPosition, std::move(callback));
  return *this;
}

}  // namespace roll
