/*
 * Declares the components, assets, struct and enum that the content tests load, connect and call.
 * Probe holds values, references and events; Receiver and LoudReceiver are the targets that log
 * each operation; Strict and TrackAsset carry rules that content can break. Their Reflect
 * functions tell the registry which members content may set, so a member added here stays
 * invisible to content until it is listed there.
 */
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/SceneEvent.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

// Types registered by the test program itself (TestTypes.cpp).

enum class Mode { Idle, Roll, Fly = 7 };

// A plain struct, neither component nor asset. Probe holds one by value and a list of them, which
// covers nested data.
struct Lap {
  int number = 0;
  float time = 0;
  std::vector<std::string> notes;
  static void Reflect(roll::TypeBuilder<Lap>& t);
};

// Probe refers to Receiver, and Receiver::Meet takes a Probe, so one of the two has to be declared
// ahead.
class TrackAsset;
class Receiver;

/// A component with a field of every serialised kind, and events of each arity.
class Probe : public roll::Component {
public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mode mode = Mode::Idle;
  roll::Vector2 size;
  roll::Vector3 offset;
  roll::Quaternion turn;
  roll::Color tint;
  roll::LayerMask mask;
  std::vector<int> numbers;
  std::vector<roll::Vector3> path;
  Lap lap;
  std::vector<Lap> laps;
  roll::Ref<roll::GameObject> other;
  roll::Ref<roll::Transform> anchor;
  // Refers to another component of the same type, which lets two probes point at each other.
  roll::Ref<Probe> peer;
  roll::Ref<Receiver> receiver;
  std::vector<roll::Ref<roll::Transform>> points;
  roll::Ref<roll::ObjectTemplate> spawn;
  roll::Ref<TrackAsset> track;
  roll::SceneEvent<> onPing;
  roll::SceneEvent<int> onScore;
  roll::SceneEvent<roll::GameObject*> onHit;

  bool peerSetAtAwake = false;
  // A counter rather than a flag, so a second Awake on the same probe would show.
  int awakes = 0;
  void Awake() override;
  static void Reflect(roll::TypeBuilder<Probe>& t);
};

/// Records the operations called on it.
class Receiver : public roll::Component {
public:
  // The tests compare these strings exactly, in call order. Changing the wording of an entry below
  // means changing the expected lists as well.
  std::vector<std::string> calls;
  float gain = 1;

  void Ping() { calls.push_back("Ping"); }
  void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
  void SetSpeed(float f) { calls.push_back("SetSpeed " + std::to_string(f)); }
  void SetLabel(const std::string& s) { calls.push_back("SetLabel " + s); }
  void Toggle(bool b) { calls.push_back(b ? "Toggle on" : "Toggle off"); }
  // A null object is logged as "null" instead of being dereferenced; Follow and Meet do the same.
  void Touch(roll::GameObject* go) { calls.push_back("Touch " + (go ? go->name() : std::string("null"))); }
  // Logs the name of the game object that owns the transform, so the target "/Source" gives
  // "Follow Source".
  void Follow(roll::Transform* t) { calls.push_back("Follow " + (t ? t->gameObject()->name() : std::string("null"))); }
  void Meet(Probe* p) { calls.push_back("Meet " + (p ? p->gameObject()->name() : std::string("null"))); }
  static void Reflect(roll::TypeBuilder<Receiver>& t);
};

/// A registered subclass: base fields and operations are inherited.
class LoudReceiver : public Receiver {
public:
  float volume = 1;
  void Shout() { calls.push_back("Shout"); }
  // Does nothing, but must stay: overriding Update is what gives this type the update hook that
  // the reflection test expects.
  void Update() override {}
  static void Reflect(roll::TypeBuilder<LoudReceiver>& t);
};

/// A component whose fields carry rules: required references, ranges, counts, a content path.
class Strict : public roll::Component {
public:
  // This and points start empty although both are required, so a Strict that leaves them out
  // breaks its rules. The defaults of speed, lives, size and label lie within theirs.
  roll::Ref<roll::Transform> target;
  std::vector<roll::Ref<roll::Transform>> points;
  float speed = 1;
  int lives = 3;
  roll::Vector3 size{1, 1, 1};
  std::vector<float> weights;
  std::string file;
  std::string label = "strict";
  roll::Ref<roll::ObjectTemplate> burst;
  static void Reflect(roll::TypeBuilder<Strict>& t);
};

class TrackAsset : public roll::Asset {
public:
  std::string title;
  std::vector<Lap> laps;
  // Refers to the same asset type, so tracks can form a chain or even a loop.
  roll::Ref<TrackAsset> next;
  roll::Ref<roll::ObjectTemplate> prop;
  roll::Ref<roll::Transform> start;  // assets cannot point into scenes; used to test that
  // Returns false and fills in reason when the asset is not usable. A fresh TrackAsset has no laps
  // and therefore fails.
  bool Validate(std::string& reason) override;
  static void Reflect(roll::TypeBuilder<TrackAsset>& t);
};

// A second asset type unrelated to TrackAsset, with a single field and no validation of its own.
class OtherAsset : public roll::Asset {
public:
  int x = 0;
  static void Reflect(roll::TypeBuilder<OtherAsset>& t) { t.Field("x", &OtherAsset::x); }
};
