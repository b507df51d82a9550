/*
 * Computes a track's value at a given time. Find picks the key at or before that time and a blend
 * toward the next, and each sampler mixes the two keys in its own way: per component, as a
 * rotation, or as a single number.
 */
#include "engine/anim/TrackSampler.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace roll {
namespace {

/// The key at or before `time` and the blend factor toward the next one.
struct Segment {
  std::size_t index = 0;
  float blend = 0;
};

// Needs sorted, non-empty keys; the samplers return early on empty ones. With keys at 0, 1 and 3
// and time 2, the result is index 1 with blend (2 - 1) / 2 = 0.5. Among keys with equal times the
// last one wins.
template <class Key>
Segment Find(const std::vector<Key>& keys, KeyInterpolation interpolation, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (after == keys.begin()) return {0, 0};
  if (after == keys.end()) return {keys.size() - 1, 0};
  auto i = static_cast<std::size_t>(after - keys.begin()) - 1;
  if (interpolation == KeyInterpolation::Constant) return {i, 0};
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (time - keys[i].time) / span : 1.0f};
}

}  // namespace

Vector3 TrackSampler::SampleVector3(const TransformTrack& track, float time) {
  if (track.keys.empty()) return {};
  Segment s = Find(track.keys, track.interpolation, time);
  // Not just a shortcut: at the last key the blend is 0 and there is no key at index + 1 to read.
  if (s.blend <= 0) return track.keys[s.index].value;
  return Vector3::LerpUnclamped(track.keys[s.index].value, track.keys[s.index + 1].value, s.blend);
}

Quaternion TrackSampler::SampleRotation(const TransformTrack& track, float time) {
  if (track.keys.empty()) return Quaternion::identity();
  Segment s = Find(track.keys, track.interpolation, time);
  Quaternion a = Quaternion::Euler(track.keys[s.index].value);
  if (s.blend <= 0) return a;
  return Quaternion::Slerp(a, Quaternion::Euler(track.keys[s.index + 1].value), s.blend);
}

float TrackSampler::SampleAlpha(const AlphaTrack& track, float time) {
  if (track.keys.empty()) return 0;
  Segment s = Find(track.keys, track.interpolation, time);
  if (s.blend <= 0) return track.keys[s.index].value;
  return Mathf::LerpUnclamped(track.keys[s.index].value, track.keys[s.index + 1].value, s.blend);
}

}  // namespace roll
