#include "tests/engine/content/TestTypes.h"

#include "engine/content/Reflection.h"

void Lap::Reflect(roll::TypeBuilder<Lap>& t) {
  // The tests expect exactly this field order: number, time, notes. Min(0) belongs to number, so
  // time has no lower bound.
  t.Field("number", &Lap::number).Min(0).Field("time", &Lap::time).Field("notes", &Lap::notes);
}

void Probe::Awake() {
  ++awakes;
  // Records whether peer was already connected when Awake ran; looking at peer later could not
  // tell.
  peerSetAtAwake = static_cast<bool>(peer);
}

void Probe::Reflect(roll::TypeBuilder<Probe>& t) {
  // awakes and peerSetAtAwake are left out on purpose of the list: they record what happened at
  // run time and are not content.
  t.Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("precise", &Probe::precise)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("size", &Probe::size)
      .Field("offset", &Probe::offset)
      .Field("turn", &Probe::turn)
      .Field("tint", &Probe::tint)
      .Field("mask", &Probe::mask)
      .Field("numbers", &Probe::numbers)
      .Field("path", &Probe::path)
      .Field("lap", &Probe::lap)
      .Field("laps", &Probe::laps)
      .Field("other", &Probe::other)
      .Field("anchor", &Probe::anchor)
      .Field("peer", &Probe::peer)
      .Field("receiver", &Probe::receiver)
      .Field("points", &Probe::points)
      .Field("spawn", &Probe::spawn)
      .Field("track", &Probe::track)
      .Field("onPing", &Probe::onPing)
      .Field("onScore", &Probe::onScore)
      .Field("onHit", &Probe::onHit);
}

void Receiver::Reflect(roll::TypeBuilder<Receiver>& t) {
  // These strings are what Invoke and the "operation" entries in scenes look up, so renaming one
  // breaks both. The calls log is not a registered field.
  t.Field("gain", &Receiver::gain)
      .Operation("Ping", &Receiver::Ping)
      .Operation("SetCount", &Receiver::SetCount)
      .Operation("SetSpeed", &Receiver::SetSpeed)
      .Operation("SetLabel", &Receiver::SetLabel)
      .Operation("Toggle", &Receiver::Toggle)
      .Operation("Touch", &Receiver::Touch)
      .Operation("Follow", &Receiver::Follow)
      .Operation("Meet", &Receiver::Meet);
}

void LoudReceiver::Reflect(roll::TypeBuilder<LoudReceiver>& t) {
  // Names just what this class adds. The gain field and the other operations come from Receiver,
  // given as the base in the registration below.
  t.Field("volume", &LoudReceiver::volume).Operation("Shout", &LoudReceiver::Shout);
}

void Strict::Reflect(roll::TypeBuilder<Strict>& t) {
  t.Field("target", &Strict::target)
      .Required()
      .Field("points", &Strict::points)
      .NonEmpty()
      .Required()
      .Field("speed", &Strict::speed)
      .Range(0.1, 10)
      .Field("lives", &Strict::lives)
      .Min(1)
      .Field("size", &Strict::size)
      .Min(0)
      .Field("weights", &Strict::weights)
      .Range(0, 1)
      .Count(0, 3)
      .Field("file", &Strict::file)
      .ContentPath()
      .Field("label", &Strict::label)
      .NonEmpty()
      .Field("burst", &Strict::burst)
      .Check([](const Strict& s, std::string& reason) {
        if (s.weights.size() <= s.points.size()) return true;
        reason = "more weights than points";
        return false;
      });
}

bool TrackAsset::Validate(std::string& reason) {
  // An empty lap list is the one thing refused here; the other fields are not looked at.
  if (laps.empty()) {
    reason = "a track needs at least one lap";
    return false;
  }
  return true;
}

void TrackAsset::Reflect(roll::TypeBuilder<TrackAsset>& t) {
  t.Field("title", &TrackAsset::title)
      .Field("laps", &TrackAsset::laps)
      .Field("next", &TrackAsset::next)
      .Field("prop", &TrackAsset::prop)
      .Field("start", &TrackAsset::start);
}

// The second argument of a component or asset macro is its base type. An enum lists its values by
// hand, so a new Mode needs an entry here as well.
ROLL_ENUM(Mode, {{"Idle", Mode::Idle}, {"Roll", Mode::Roll}, {"Fly", Mode::Fly}})
ROLL_STRUCT(Lap)
ROLL_COMPONENT(Probe, roll::Component)
ROLL_COMPONENT(Receiver, roll::Component)
ROLL_COMPONENT(LoudReceiver, Receiver)
ROLL_COMPONENT(Strict, roll::Component)
ROLL_ASSET(TrackAsset, roll::Asset)
ROLL_ASSET(OtherAsset, roll::Asset)
