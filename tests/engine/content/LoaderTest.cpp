#include "engine/content/ContentLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// ContentTest under a suite name of its own; each test starts with a clean world and loader.
class ContentLoading : public ContentTest {};

// The first Probe sets each kind of field in its usual form. The second and third use the other
// spellings, edge values and nulls, and leave the remaining fields out.
TEST_F(ContentLoading, ReadsEveryFieldKind) {
  auto roots = Load(R"({ "objects": [
    { "name": "P", "components": [
      { "type": "Probe", "flag": true, "count": -12, "speed": 2.5, "precise": 0.125, "label": "hello",
        "mode": "Fly", "size": [1, 2], "offset": [3, 4, 5], "turn": [0, 90, 0], "tint": [0.5, 0.25, 1, 0.75],
        "mask": ["Player", "Checkpoint"], "numbers": [1, 2, 3], "path": [[0, 0, 1], [0, 0, 2]],
        "lap": { "number": 3, "time": 12.5, "notes": ["wet", "dark"] },
        "laps": [ { "number": 1 }, { "number": 2, "time": 9 } ],
        "spawn": "templates/racer.json", "track": "assets/track.json" },
      { "type": "Probe", "mode": 1, "tint": "#FF8000", "mask": 6, "count": 2147483647 },
      { "type": "Probe", "tint": "#00000080", "mask": -1, "track": null, "numbers": [] } ] } ] })");
  auto probes = roots[0]->GetComponents<Probe>();
  // ASSERT stops the test here, because the lines below index the list and would read past its
  // end.
  ASSERT_EQ(probes.size(), 3u);
  const Probe& a = *probes[0];
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.count, -12);
  EXPECT_FLOAT_EQ(a.speed, 2.5f);
  EXPECT_DOUBLE_EQ(a.precise, 0.125);
  EXPECT_EQ(a.label, "hello");
  EXPECT_EQ(a.mode, Mode::Fly);
  EXPECT_EQ(a.size, Vector2(1, 2));
  EXPECT_EQ(a.offset, Vector3(3, 4, 5));
  // The JSON gives a rotation as three Euler angles, not as the four parts of a quaternion.
  EXPECT_EQ(a.turn, Quaternion::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(a.tint.g, 0.25f);
  EXPECT_FLOAT_EQ(a.tint.a, 0.75f);
  // Layer names become bits: Player is layer 8 and Checkpoint layer 12, so the value is 256 + 4096
  // = 4352.
  EXPECT_EQ(a.mask.value, (1u << 8) | (1u << 12));
  EXPECT_EQ(a.numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(a.path.size(), 2u);
  EXPECT_EQ(a.path[1], Vector3(0, 0, 2));
  EXPECT_EQ(a.lap.number, 3);
  EXPECT_FLOAT_EQ(a.lap.time, 12.5f);
  EXPECT_EQ(a.lap.notes, (std::vector<std::string>{"wet", "dark"}));
  ASSERT_EQ(a.laps.size(), 2u);
  EXPECT_EQ(a.laps[0].number, 1);
  EXPECT_FLOAT_EQ(a.laps[1].time, 9.0f);
  // Compares pointers: the field and a direct call must give the one loaded template, not two
  // equal ones.
  EXPECT_EQ(a.spawn.get(), Loader().LoadTemplate("templates/racer.json"));
  ASSERT_TRUE(a.track);
  EXPECT_EQ(a.track->title, "Harbour");

  const Probe& b = *probes[1];
  // An enum can be given by number as well as by name, and 1 is Roll.
  EXPECT_EQ(b.mode, Mode::Roll);
  EXPECT_FLOAT_EQ(b.tint.r, 1.0f);
  // The middle pair of "#FF8000" is hexadecimal 80, which is 128, so green is 128 / 255, about
  // 0.502.
  EXPECT_NEAR(b.tint.g, 128 / 255.0f, 1e-6);
  // A colour of six digits has no alpha, which then is 1.
  EXPECT_FLOAT_EQ(b.tint.a, 1.0f);
  // A plain number is taken as the bits themselves: 6 sets layers 1 and 2, not layer 6.
  EXPECT_EQ(b.mask.value, 6u);
  // The largest 32-bit int must still pass; the error tests refuse 3000000000 for the same field.
  EXPECT_EQ(b.count, 2147483647);
  EXPECT_FALSE(b.flag);  // absent fields keep their defaults
  EXPECT_EQ(b.label, "");

  const Probe& c = *probes[2];
  // With eight digits the last pair is the alpha, again 128 / 255.
  EXPECT_NEAR(c.tint.a, 128 / 255.0f, 1e-6);
  // -1 has all bits set and is the way to write "all layers" as a number.
  EXPECT_EQ(c.mask, LayerMask::All());
  EXPECT_FALSE(c.track);
  EXPECT_TRUE(c.numbers.empty());
}

// Covers the keys of the entry itself rather than those of its components, and ends with an entry
// that has no keys.
TEST_F(ContentLoading, ReadsObjectEntries) {
  auto roots = Load(R"({ "objects": [
    { "name": "Track", "layer": "Checkpoint", "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": [2, 2, 2], "children": [
        { "name": "Off", "active": false, "layer": 9, "components": [ { "type": "Probe" } ] },
        { "name": "Quiet", "components": [ { "type": "Probe", "enabled": false } ] } ] },
    { } ] })");
  ASSERT_EQ(roots.size(), 2u);
  GameObject* track = roots[0];
  // "Checkpoint" was given by name and is looked up in the layer table; the child Off below gives
  // its layer as a number.
  EXPECT_EQ(track->layer(), 12);
  EXPECT_EQ(track->tag(), "Finish");
  EXPECT_EQ(track->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(track->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(track->transform()->localScale(), Vector3(2, 2, 2));
  // The empty entry is valid: it gives an active object with the default name.
  EXPECT_EQ(roots[1]->name(), "GameObject");
  EXPECT_TRUE(roots[1]->activeSelf());

  GameObject* off = Find(roots, "Track/Off");
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->layer(), 9);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(off->GetComponent<Probe>()->awakes, 0);  // inactive: no hook ran

  Probe* quiet = Find(roots, "Track/Quiet")->GetComponent<Probe>();
  EXPECT_FALSE(quiet->enabled());
  EXPECT_EQ(quiet->awakes, 1);  // a disabled component still gets its creation hook
}

// Early stands before the objects it refers to, so references can be resolved only once the whole
// tree exists. The other two Probes use relative paths.
TEST_F(ContentLoading, ResolvesReferencesByPathIncludingForwardOnes) {
  auto roots = Load(R"({ "objects": [
    { "name": "Early", "components": [
      { "type": "Probe", "anchor": "/Track/Spawns/CP0", "other": "/Track", "peer": "/Track/Spawns#Probe",
        "receiver": "/Track/Loud", "points": ["/Track/Spawns/CP0", "/Track/Spawns/CP1", null] } ] },
    { "name": "Track", "children": [
      { "name": "Spawns", "components": [
        { "type": "Probe", "anchor": "./CP1", "other": "..", "peer": "CP0#Probe", "receiver": "../Loud#Receiver" } ],
        "children": [
          { "name": "CP0", "components": [ { "type": "Probe", "anchor": "../CP1", "peer": "#Probe", "other": "." } ] },
          { "name": "CP1" } ] },
      { "name": "Loud", "components": [ { "type": "Probe" }, { "type": "LoudReceiver" } ] } ] } ] })");
  GameObject* track = Find(roots, "Track");
  GameObject* spawns = Find(roots, "Track/Spawns");
  GameObject* cp0 = Find(roots, "Track/Spawns/CP0");
  GameObject* cp1 = Find(roots, "Track/Spawns/CP1");
  GameObject* loud = Find(roots, "Track/Loud");

  Probe* early = roots[0]->GetComponent<Probe>();
  // A path that begins with '/' starts at the roots of the scene, wherever the component that
  // holds it sits.
  EXPECT_EQ(early->anchor.get(), cp0->transform());
  EXPECT_EQ(early->other.get(), track);
  EXPECT_EQ(early->peer.get(), spawns->GetComponent<Probe>());
  EXPECT_TRUE(early->peerSetAtAwake);  // resolved before any creation hook
  // Without "#", a component field takes the first component of its type on that object.
  EXPECT_EQ(early->receiver.get(), loud->GetComponent<LoudReceiver>());
  ASSERT_EQ(early->points.size(), 3u);
  EXPECT_EQ(early->points[1].get(), cp1->transform());
  // A null in a list keeps its place as an empty reference, which is why the list has three
  // entries.
  EXPECT_FALSE(early->points[2]);

  // Relative paths start at the object that holds the component, here Spawns: "./CP1" and "CP0"
  // are its children, ".." is Track, and "../Loud" is its sibling.
  Probe* sp = spawns->GetComponent<Probe>();
  EXPECT_EQ(sp->anchor.get(), cp1->transform());
  EXPECT_EQ(sp->other.get(), track);
  EXPECT_EQ(sp->peer.get(), cp0->GetComponent<Probe>());
  // "#Receiver" finds a LoudReceiver: base types count.
  EXPECT_EQ(sp->receiver.get(), loud->GetComponent<LoudReceiver>());

  // Nothing before the '#' means the object itself, so this Probe is its own peer, and "." gives
  // the same object.
  Probe* c0 = cp0->GetComponent<Probe>();
  EXPECT_EQ(c0->anchor.get(), cp1->transform());
  EXPECT_EQ(c0->peer.get(), c0);
  EXPECT_EQ(c0->other.get(), cp0);
}

// The template refers to its own parts in both directions, root to Body and back. In each copy
// those references must lead to that copy's parts, not to the template's or to another copy's.
TEST_F(ContentLoading, TemplateCopiesAreIndependentAndReferToThemselves) {
  ObjectTemplate* racer = Loader().LoadTemplate("templates/racer.json");
  EXPECT_EQ(Loader().LoadTemplate("./templates/racer.json"), racer);  // loaded once

  // Both copies exist before the checks begin, so a reference that strays from one into the other
  // is noticed.
  GameObject* a = Instantiate(*racer, Vector3(5, 0, 0), Quaternion::identity());
  GameObject* b = Instantiate(*racer);
  ASSERT_NE(a, b);
  for (GameObject* copy : {a, b}) {
    SCOPED_TRACE(copy == a ? "first copy" : "second copy");
    Transform* body = copy->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    Probe* root = copy->GetComponent<Probe>();
    Probe* inner = body->gameObject()->GetComponent<Probe>();
    // The layer comes from the template file, and Instantiate carries it over to the copy.
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(root->anchor.get(), body);
    EXPECT_EQ(root->other.get(), body->gameObject());
    EXPECT_EQ(root->peer.get(), inner);
    EXPECT_EQ(inner->anchor.get(), copy->transform());
    EXPECT_EQ(inner->peer.get(), root);
    EXPECT_EQ(root->awakes, 1);
    EXPECT_TRUE(root->peerSetAtAwake);
    // The scene event's listener is the receiver of this copy.
    root->onPing.Invoke();
    // Exactly one call in both rounds. If the copies shared a listener, one receiver would have
    // two calls and the other none.
    EXPECT_EQ(body->gameObject()->GetComponent<Receiver>()->calls.size(), 1u);
  }
  EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
  // Looks at the second copy once more from outside the loop: only its own event has reached it.
  EXPECT_EQ(b->transform()->Find("Body")->GetComponent<Receiver>()->calls.size(), 1u);

  // A later copy is built from the file, not from a live copy.
  a->transform()->Find("Body")->SetLocalPosition(Vector3(0, 7, 0));
  // Body was moved in the first copy just before. The new copy has it at (0, 1, 0) again.
  GameObject* c = Instantiate(*racer);
  EXPECT_EQ(c->transform()->Find("Body")->localPosition(), Vector3(0, 1, 0));
}

// The convoy template places the racer template twice, so references have to be kept apart on two
// levels: between the racers in one convoy, and between two convoys.
TEST_F(ContentLoading, NestedTemplatesTakeOverridesAndResolveInsideEachCopy) {
  ObjectTemplate* convoy = Loader().LoadTemplate("templates/convoy.json");
  GameObject* x = Instantiate(*convoy);
  GameObject* y = Instantiate(*convoy);
  for (GameObject* copy : {x, y}) {
    Transform* first = copy->transform()->Find("First");
    Transform* second = copy->transform()->Find("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The position and the inactive state below belong to the two placements; both objects are
    // made from the same racer template.
    EXPECT_EQ(first->localPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(second->gameObject()->activeSelf());
    Probe* p = copy->GetComponent<Probe>();
    // The reference runs from the outer template into an object that only the placed one brings,
    // so it can be resolved only after the placement is built.
    EXPECT_EQ(p->anchor.get(), second->Find("Body"));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0].get(), first);
    EXPECT_EQ(p->points[1].get(), second->Find("Body"));
    // The placed racer's own references point into that racer.
    EXPECT_EQ(first->GetComponent<Probe>()->anchor.get(), first->Find("Body"));
  }
  // The same field in two convoys leads to two different objects.
  EXPECT_NE(x->GetComponent<Probe>()->anchor.get(), y->GetComponent<Probe>()->anchor.get());
}

// Holder refers to objects that come from templates placed further down in the file, so their
// names and children must exist before its paths are resolved.
TEST_F(ContentLoading, TemplatesPlacedInAScene) {
  auto roots = Load(R"({ "objects": [
    { "name": "Holder", "components": [ { "type": "Probe", "peer": "/Fast/Body#Probe", "anchor": "/Racer" } ] },
    { "template": "templates/racer.json", "name": "Fast", "position": [0, 0, 3], "rotation": [0, 180, 0], "scale": [2, 2, 2] },
    { "template": "templates/racer.json" } ] })");
  ASSERT_EQ(roots.size(), 3u);
  // The name given at the placement replaces the template's own, and paths such as
  // "/Fast/Body#Probe" go by the new one.
  EXPECT_EQ(roots[1]->name(), "Fast");
  EXPECT_EQ(roots[1]->transform()->localPosition(), Vector3(0, 0, 3));
  EXPECT_EQ(roots[1]->transform()->localScale(), Vector3(2, 2, 2));
  // Without a name at the placement the object keeps the template's, and "/Racer" finds it.
  EXPECT_EQ(roots[2]->name(), "Racer");
  Probe* holder = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(holder->peer.get(), roots[1]->transform()->Find("Body")->GetComponent<Probe>());
  EXPECT_EQ(holder->anchor.get(), roots[2]->transform());
}

TEST_F(ContentLoading, APlacementOverridesFieldsOfTheTemplatesComponents) {
  auto roots = Load(R"({ "objects": [
    { "name": "Goal" },
    { "template": "templates/racer.json", "name": "Tuned", "overrides": {
        "#Probe": { "count": 5, "other": "/Goal", "laps": [ { "number": 4 } ], "onPing": [] },
        "Body#Receiver": { "gain": 2.5, "enabled": false },
        "Body#Probe": { "label": "body", "lap": { "time": 3 } } } },
    { "template": "templates/racer.json", "name": "Plain" },
    { "template": "templates/strict.json", "overrides": { "#Strict": { "speed": 9, "points": [ "Tip" ] } } } ] })");
  GameObject* tuned = roots[1];
  Probe* root = tuned->GetComponent<Probe>();
  EXPECT_EQ(root->count, 5);
  EXPECT_EQ(root->other.get(), roots[0]);  // paths resolve in the placing file
  ASSERT_EQ(root->laps.size(), 1u);
  EXPECT_EQ(root->laps[0].number, 4);
  EXPECT_EQ(root->onPing.listenerCount(), 0);                                            // a list is given anew
  EXPECT_EQ(root->peer.get(), tuned->transform()->Find("Body")->GetComponent<Probe>());  // the rest stays
  auto* receiver = tuned->transform()->Find("Body")->GetComponent<Receiver>();
  EXPECT_FLOAT_EQ(receiver->gain, 2.5f);
  EXPECT_FALSE(receiver->enabled());
  Probe* body = tuned->transform()->Find("Body")->GetComponent<Probe>();
  EXPECT_EQ(body->label, "body");
  EXPECT_FLOAT_EQ(body->lap.time, 3.0f);
  EXPECT_EQ(body->anchor.get(), tuned->transform());

  // Other copies and later copies keep the template's values.
  Probe* plain = roots[2]->GetComponent<Probe>();
  EXPECT_EQ(plain->count, 0);
  EXPECT_EQ(plain->onPing.listenerCount(), 1);
  EXPECT_EQ(Instantiate(*Loader().LoadTemplate("templates/racer.json"))->GetComponent<Probe>()->count, 0);

  Strict* strict = roots[3]->GetComponent<Strict>();
  EXPECT_FLOAT_EQ(strict->speed, 9.0f);
  ASSERT_EQ(strict->points.size(), 1u);
  EXPECT_EQ(strict->points[0].get(), roots[3]->transform()->Find("Tip"));
}

// The comparisons with track are of pointers: a second load must return the same asset, so that
// all who use it share one instance.
TEST_F(ContentLoading, AssetsAreLoadedOnceAndKept) {
  TrackAsset* track = Loader().LoadAsset<TrackAsset>("assets/track.json");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(Loader().LoadAsset<TrackAsset>("assets/track.json"), track);
  EXPECT_EQ(track->path(), "assets/track.json");
  EXPECT_EQ(track->title, "Harbour");
  ASSERT_EQ(track->laps.size(), 2u);
  EXPECT_EQ(track->laps[1].notes, (std::vector<std::string>{"fast"}));
  // An asset's template field leads to the same shared template that a direct load returns.
  EXPECT_EQ(track->prop.get(), Loader().LoadTemplate("templates/racer.json"));
  // Two assets referring to each other.
  ASSERT_TRUE(track->next);
  EXPECT_EQ(track->next->title, "Canyon");
  // Following next twice comes back to the first asset. Loading such a ring must end, and it must
  // not make a second instance of the first.
  EXPECT_EQ(track->next->next.get(), track);

  // Scene fields share the same instance, and it outlives the scene.
  auto roots = Load(R"({ "objects": [ { "components": [ { "type": "Probe", "track": "assets/track.json" } ] } ] })");
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->track.get(), track);
  // Destroys the scene and the Probe that used the asset. The pointer must stay valid, which the
  // last two lines rely on.
  World::Get().Reset();
  EXPECT_EQ(Loader().LoadAsset<TrackAsset>("assets/track.json"), track);
  EXPECT_EQ(track->title, "Harbour");
}

// Unlike Load, LoadSceneFile is the whole step: it drops what was loaded, builds the file, makes
// its scene active and wakes the objects.
TEST_F(ContentLoading, LoadSceneFileReplacesTheLoadedScenes) {
  GameObject* old = GameObject::Create("Old");
  // The Ref turns empty when its object is destroyed. The plain pointer would be left dangling, so
  // only the Ref is looked at after the load.
  Ref<GameObject> oldRef(old);
  Scene* s = Loader().LoadSceneFile("scenes/second.json");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), s);
  EXPECT_FALSE(oldRef);
  // The lines below index two roots, so the test stops here if there are fewer.
  ASSERT_EQ(s->rootCount(), 2);
  GameObject* second = s->GetRootGameObjects()[0];
  EXPECT_TRUE(second->activeInHierarchy());
  // Exactly one: the load wakes the objects by itself and does not do so twice.
  EXPECT_EQ(second->GetComponent<Probe>()->awakes, 1);
  EXPECT_EQ(second->GetComponent<Probe>()->peer.get(), s->GetRootGameObjects()[1]->GetComponent<Probe>());
}

}  // namespace
