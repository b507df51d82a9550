#include "game/Race/RaceReplay.h"

#include "game/Race/RecordBytes.h"

#include <cmath>
#include <cstring>

using namespace roll;

namespace {

constexpr char kMagic[8] = {'R', 'O', 'L', 'L', 'R', 'P', 'L', 'Y'};
/// More frames than an hour at 1000 a second, with the opening.
constexpr std::uint64_t kMaxFrames = 4000000;

std::nullopt_t Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void WriteVector(ByteWriter& w, Vector3 v) {
  w.F32(v.x);
  w.F32(v.y);
  w.F32(v.z);
}

Vector3 ReadVector(ByteReader& r) {
  Vector3 v;
  v.x = r.F32();
  v.y = r.F32();
  v.z = r.F32();
  return v;
}

}  // namespace

std::string RaceReplay::Encode() const {
  ByteWriter w;
  for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
  w.U8(kVersion);
  w.Text(buildId.substr(0, kMaxText));
  w.U32(seed);
  w.ZigZag(level);
  w.Var(static_cast<std::uint64_t>(world));
  w.Text(worldKey.substr(0, kMaxText));
  w.U64(worldHash);
  for (double d : {clock.time, clock.fixedTime, clock.unscaledTime}) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    w.U64(bits);
  }
  w.ZigZag(clock.frameCount);
  w.Var(static_cast<std::uint64_t>(fps));
  w.F32(timeLimit);
  w.U8(tutorialFinished ? 1 : 0);
  w.Text(autopilot.substr(0, kMaxText));
  w.ZigZag(skipFrame);
  w.U8(startPush ? 1 : 0);
  if (startPush) WriteVector(w, *startPush);
  // Frames as steps from the one before: a few bits each.
  w.Var(pushes.size());
  std::int64_t last = 0;
  for (const Push& p : pushes) {
    w.Var(static_cast<std::uint64_t>(p.frame - last));
    last = p.frame;
    WriteVector(w, p.direction);
  }
  w.Var(timeScales.size());
  last = 0;
  for (const TimeScale& s : timeScales) {
    w.Var(static_cast<std::uint64_t>(s.frame - last));
    last = s.frame;
    w.F32(s.scale);
  }
  w.Var(static_cast<std::uint64_t>(frames));
  w.Var(result.size());
  for (const Racer& r : result) {
    w.U8(static_cast<std::uint8_t>((r.isPlayer ? 1 : 0) | (r.time ? 2 : 0)));
    w.Var(static_cast<std::uint64_t>(r.position));
    w.F32(r.time.value_or(0));
  }
  w.U32(Checksum32(w.bytes));
  return w.bytes;
}

std::optional<RaceReplay> RaceReplay::Decode(std::string_view bytes, std::string* error) {
  if (bytes.size() < sizeof kMagic + 1 + 4 || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
    return Fail(error, "not a Rollrace replay");
  ByteReader tail(bytes.substr(bytes.size() - 4));
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (tail.U32() != Checksum32(body)) return Fail(error, "the replay is damaged (its checksum does not match)");
  ByteReader r(body);
  r.at = sizeof kMagic;
  if (r.U8() != kVersion) return Fail(error, "the replay is of another version of the replay format");
  RaceReplay t;
  t.buildId = r.Text(kMaxText);
  t.seed = r.U32();
  const std::int64_t level = r.ZigZag();
  const std::uint64_t world = r.Var();
  t.worldKey = r.Text(kMaxText);
  t.worldHash = r.U64();
  for (double* d : {&t.clock.time, &t.clock.fixedTime, &t.clock.unscaledTime}) {
    const std::uint64_t bits = r.U64();
    std::memcpy(d, &bits, 8);
  }
  t.clock.frameCount = r.ZigZag();
  const std::uint64_t fps = r.Var();
  t.timeLimit = r.F32();
  t.tutorialFinished = r.U8() != 0;
  t.autopilot = r.Text(kMaxText);
  t.skipFrame = r.ZigZag();
  if (r.U8()) t.startPush = ReadVector(r);
  if (r.failed || level < 0 || level > 2147483647 || world < 1 || world > 1000000 || fps < 10 || fps > 1000 ||
      !std::isfinite(t.timeLimit) || t.timeLimit <= 0 || t.timeLimit > 3600 || t.skipFrame < -1 ||
      t.skipFrame > static_cast<std::int64_t>(kMaxFrames) || (t.startPush && !Finite(*t.startPush)) ||
      !(t.clock.time >= 0 && t.clock.time < 1e9) || !(t.clock.fixedTime >= 0 && t.clock.fixedTime <= t.clock.time) ||
      !(t.clock.unscaledTime >= 0 && t.clock.unscaledTime < 1e9) || t.clock.frameCount < 0 ||
      t.clock.frameCount > (std::int64_t{1} << 50))
    return Fail(error, "the replay is damaged (its header is out of range)");
  t.level = static_cast<int>(level);
  t.world = static_cast<int>(world);
  t.fps = static_cast<int>(fps);
  const std::uint64_t pushes = r.Var();
  // A push takes 13 bytes at least.
  if (r.failed || pushes > kMaxPushes || pushes * 13 > r.Left()) return Fail(error, "the replay is damaged (pushes)");
  std::uint64_t frame = 0;
  for (std::uint64_t i = 0; i < pushes; ++i) {
    frame += r.Var();
    const Vector3 direction = ReadVector(r);
    if (r.failed || frame > kMaxFrames || !Finite(direction)) return Fail(error, "the replay is damaged (a push)");
    t.pushes.push_back({static_cast<std::int64_t>(frame), direction});
  }
  const std::uint64_t scales = r.Var();
  if (r.failed || scales > kMaxFrames || scales * 5 > r.Left())
    return Fail(error, "the replay is damaged (time scales)");
  frame = 0;
  for (std::uint64_t i = 0; i < scales; ++i) {
    frame += r.Var();
    const float scale = r.F32();
    if (r.failed || frame > kMaxFrames || !std::isfinite(scale) || scale < 0 || scale > 100)
      return Fail(error, "the replay is damaged (a time scale)");
    t.timeScales.push_back({static_cast<std::int64_t>(frame), scale});
  }
  const std::uint64_t frames = r.Var();
  const std::uint64_t racers = r.Var();
  if (r.failed || frames > kMaxFrames || racers > kMaxRacers || racers * 6 > r.Left())
    return Fail(error, "the replay is damaged (the result)");
  t.frames = static_cast<std::int64_t>(frames);
  for (std::uint64_t i = 0; i < racers; ++i) {
    const std::uint8_t flags = r.U8();
    const std::uint64_t position = r.Var();
    const float time = r.F32();
    if (r.failed || flags > 3 || position > kMaxRacers || !std::isfinite(time))
      return Fail(error, "the replay is damaged (a racer of the result)");
    Racer racer;
    racer.isPlayer = flags & 1;
    racer.position = static_cast<int>(position);
    if (flags & 2) racer.time = time;
    t.result.push_back(racer);
  }
  if (r.Left() != 0) return Fail(error, "the replay is damaged (bytes after its end)");
  return t;
}
