#include "game/Race/GhostRecording.h"

#include "game/Race/RecordBytes.h"

#include <algorithm>
#include <cmath>

using namespace roll;

namespace {

constexpr char kMagic[4] = {'R', 'R', 'G', 'H'};
/// Positions are kept in 1/256 of a unit.
constexpr float kPositionScale = 256.0f;
/// Beyond this distance from the origin (units) a position is clamped: far below any course.
constexpr float kFarthest = 1.0e6f;
constexpr float kRotationRange = 0.70710678f;  // the three smaller components lie within ±1/√2

std::int64_t Quantize(float v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -kFarthest, kFarthest);
  return static_cast<std::int64_t>(std::lround(v * kPositionScale));
}

// Smallest three: the largest component is left out (made positive, so it follows from the
// others), the other three take 10 bits each, and 2 bits say which one was left out.
std::uint32_t PackRotation(Quaternion q) {
  float c[4] = {q.x, q.y, q.z, q.w};
  const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
  if (!(length > 1e-6f) || !std::isfinite(length)) return 3u << 30;  // identity
  int largest = 0;
  for (int i = 0; i < 4; ++i) {
    c[i] /= length;
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  }
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
  std::uint32_t packed = static_cast<std::uint32_t>(largest) << 30;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const float unit = std::clamp((c[i] * sign / kRotationRange + 1) * 0.5f, 0.0f, 1.0f);
    packed |= static_cast<std::uint32_t>(std::lround(unit * 1023)) << shift;
    shift -= 10;
  }
  return packed;
}

Quaternion UnpackRotation(std::uint32_t packed) {
  const int largest = static_cast<int>(packed >> 30);
  float c[4];
  float sum = 0;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    c[i] = (static_cast<float>((packed >> shift) & 1023u) / 1023.0f * 2 - 1) * kRotationRange;
    sum += c[i] * c[i];
    shift -= 10;
  }
  c[largest] = std::sqrt(std::max(0.0f, 1 - sum));
  return Quaternion::Normalize(Quaternion(c[0], c[1], c[2], c[3]));
}

std::nullopt_t Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

GhostPose GhostRecording::PoseAt(float raceTime) const {
  const float f = (raceTime - firstPoseTime) / poseInterval;
  if (!(f > 0)) return poses.front();
  const std::size_t i = static_cast<std::size_t>(f);
  if (i + 1 >= poses.size()) return poses.back();
  const float t = f - static_cast<float>(i);
  const GhostPose& a = poses[i];
  const GhostPose& b = poses[i + 1];
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t)};
}

float GhostRecording::LastPoseTime() const {
  return firstPoseTime + poseInterval * static_cast<float>(poses.empty() ? 0 : poses.size() - 1);
}

std::optional<float> GhostRecording::CheckpointTime(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= checkpointTimes.size()) return std::nullopt;
  const float t = checkpointTimes[static_cast<std::size_t>(id)];
  if (t < 0) return std::nullopt;
  return t;
}

std::string GhostRecording::Encode() const {
  ByteWriter w;
  for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
  w.U8(kVersion);
  w.U64(worldHash);
  w.Text(skinName.substr(0, kMaxSkinName));
  w.F32(finishTime);
  w.F32(firstPoseTime);
  w.F32(poseInterval);
  const std::size_t checkpoints = std::min(checkpointTimes.size(), kMaxCheckpoints);
  w.Var(checkpoints);
  for (std::size_t i = 0; i < checkpoints; ++i) w.F32(checkpointTimes[i]);
  const std::size_t count = std::min(poses.size(), kMaxPoses);
  w.Var(count);
  std::int64_t last[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      const std::int64_t q = Quantize(poses[i].position[axis]);
      w.ZigZag(q - last[axis]);
      last[axis] = q;
    }
    w.U32(PackRotation(poses[i].rotation));
  }
  w.U32(Checksum32(w.bytes));
  return ToBase64(w.bytes);
}

std::optional<GhostRecording> GhostRecording::Decode(std::string_view text, std::string* error) {
  std::string bytes;
  if (!FromBase64(text, bytes)) return Fail(error, "not a ghost recording (not base64 text)");
  if (bytes.size() < sizeof kMagic + 1 + 4 || !std::equal(kMagic, kMagic + 4, bytes.begin()))
    return Fail(error, "not a ghost recording");
  ByteReader tail(std::string_view(bytes).substr(bytes.size() - 4));
  const std::string_view body = std::string_view(bytes).substr(0, bytes.size() - 4);
  if (tail.U32() != Checksum32(body)) return Fail(error, "a damaged ghost recording (checksum)");
  ByteReader r(body);
  r.at = sizeof kMagic;
  if (const int version = r.U8(); version != kVersion) return Fail(error, "a ghost recording of another version");
  GhostRecording g;
  g.worldHash = r.U64();
  g.skinName = r.Text(kMaxSkinName);
  g.finishTime = r.F32();
  g.firstPoseTime = r.F32();
  g.poseInterval = r.F32();
  const std::uint64_t checkpoints = r.Var();
  if (r.failed || checkpoints > kMaxCheckpoints || checkpoints * 4 > r.Left())
    return Fail(error, "a damaged ghost recording (checkpoints)");
  for (std::uint64_t i = 0; i < checkpoints; ++i) {
    const float t = r.F32();
    if (!std::isfinite(t)) return Fail(error, "a damaged ghost recording (checkpoint time)");
    g.checkpointTimes.push_back(t);
  }
  const std::uint64_t count = r.Var();
  // Each pose takes 7 bytes at least: three deltas of one byte and the rotation.
  if (r.failed || count == 0 || count > kMaxPoses || count * 7 > r.Left())
    return Fail(error, "a damaged ghost recording (poses)");
  if (!std::isfinite(g.finishTime) || g.finishTime <= 0 || !std::isfinite(g.firstPoseTime) ||
      !std::isfinite(g.poseInterval) || g.poseInterval < 1e-3f || g.poseInterval > 1)
    return Fail(error, "a damaged ghost recording (times)");
  g.poses.reserve(static_cast<std::size_t>(count));
  std::int64_t last[3] = {0, 0, 0};
  const std::int64_t farthest = Quantize(kFarthest);
  for (std::uint64_t i = 0; i < count && !r.failed; ++i) {
    GhostPose p;
    for (int axis = 0; axis < 3; ++axis) {
      const std::int64_t delta = r.ZigZag();
      if (delta > 2 * farthest || delta < -2 * farthest) return Fail(error, "a damaged ghost recording (position)");
      last[axis] += delta;
      if (last[axis] > farthest || last[axis] < -farthest) return Fail(error, "a damaged ghost recording (position)");
      p.position[axis] = static_cast<float>(last[axis]) / kPositionScale;
    }
    p.rotation = UnpackRotation(r.U32());
    g.poses.push_back(p);
  }
  if (r.failed || r.Left() != 0) return Fail(error, "a damaged ghost recording (length)");
  return g;
}
