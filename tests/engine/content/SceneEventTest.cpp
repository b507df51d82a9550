#include "engine/content/SceneEvent.h"
#include "engine/content/TypeRegistry.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class SceneEvents : public ContentTest {
protected:
  void SetUp() override {
    // Source comes first but targets objects listed after it, so its references must resolve to
    // objects further down. "/R#Receiver" finds the LoudReceiver on R through its base type. An
    // entry with no "argument" takes the value passed to Invoke if its operation has a parameter.
    roots = Load(R"({ "objects": [
      { "name": "Source", "components": [ { "type": "Probe",
        "onPing": [
          { "target": "/R#Receiver", "operation": "Ping" },
          { "target": "/R#Receiver", "operation": "SetCount", "argument": 5 },
          { "target": "/R#LoudReceiver", "operation": "SetLabel", "argument": "go" },
          { "target": "/R#Receiver", "operation": "Follow", "argument": "/Source" },
          { "target": "/R#Receiver", "operation": "Meet", "argument": "/Source" } ],
        "onScore": [
          { "target": "/R#Receiver", "operation": "SetCount" },
          { "target": "/R#Receiver", "operation": "Ping" },
          { "target": "/R#Receiver", "operation": "SetSpeed", "argument": 2.5 },
          { "target": "/Other#Receiver", "operation": "SetCount" } ],
        "onHit": [
          { "target": "/R#Receiver", "operation": "Touch" },
          { "target": "/R#Receiver", "operation": "Toggle", "argument": false },
          { "target": "/Other", "operation": "SetActive", "argument": false } ] } ] },
      { "name": "R", "components": [ { "type": "LoudReceiver" } ] },
      { "name": "Other", "components": [ { "type": "Receiver" } ] } ] })");
    // The roots come back in the order of the scene text: 0 is Source, 1 is R, 2 is Other.
    probe = roots[0]->GetComponent<Probe>();
    r = roots[1]->GetComponent<LoudReceiver>();
    other = roots[2]->GetComponent<Receiver>();
  }

  std::vector<GameObject*> roots;
  Probe* probe = nullptr;
  LoudReceiver* r = nullptr;
  Receiver* other = nullptr;
};

TEST_F(SceneEvents, PassNothingAFixedArgumentOrTheEventsArgument) {
  probe->onPing.Invoke();
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Ping", "SetCount 5", "SetLabel go", "Follow Source", "Meet Source"}));

  r->calls.clear();
  // SetCount has no fixed argument and receives 42, Ping drops it, and SetSpeed keeps its own 2.5,
  // logged with the six decimals of std::to_string.
  probe->onScore.Invoke(42);
  EXPECT_EQ(r->calls, (std::vector<std::string>{"SetCount 42", "Ping", "SetSpeed 2.500000"}));
  EXPECT_EQ(other->calls, (std::vector<std::string>{"SetCount 42"}));

  r->calls.clear();
  probe->onHit.Invoke(roots[2]);
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Touch Other", "Toggle off"}));
  EXPECT_FALSE(roots[2]->activeSelf());  // a game object's own operation
}

TEST_F(SceneEvents, CallDisabledAndInactiveTargetsButSkipDestroyedOnes) {
  r->SetEnabled(false);
  roots[2]->SetActive(false);
  // Of the four onScore listeners three target R and one targets Other, hence the sizes 3 and 1.
  probe->onScore.Invoke(1);
  EXPECT_EQ(r->calls.size(), 3u);
  EXPECT_EQ(other->calls.size(), 1u);

  r->calls.clear();
  // The Ref is taken while R is alive, because the raw pointer r can't tell whether its object is
  // gone. After the flush r must not be read, so from there on the test looks at other.
  Ref<LoudReceiver> rRef(r);
  Object::Destroy(roots[1]);
  probe->onScore.Invoke(2);  // destroyed only at the end of the frame: still called
  EXPECT_EQ(r->calls.size(), 3u);
  World::Get().FlushDestroys();
  ASSERT_FALSE(rRef);
  probe->onScore.Invoke(3);  // the gone target is skipped, the others still called
  EXPECT_EQ(other->calls, (std::vector<std::string>{"SetCount 1", "SetCount 2", "SetCount 3"}));
}

TEST_F(SceneEvents, CodeListenersRunAfterContentListeners) {
  std::vector<std::string> order;
  int id = probe->onScore.AddListener(
      [&](int v) { order.push_back("code " + std::to_string(v) + " after " + std::to_string(r->calls.size())); });
  probe->onScore.Invoke(7);
  EXPECT_EQ(order, (std::vector<std::string>{"code 7 after 3"}));
  EXPECT_EQ(probe->onScore.listenerCount(), 5);
  probe->onScore.RemoveListener(id);
  probe->onScore.Invoke(8);
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(SceneEvents, AListenerMayDestroyTheEventsOwnerWhileItRuns) {
  Ref<GameObject> source(roots[0]);
  int calls = 0;
  // Counts in a local variable, which outlives the probe. Both code listeners must run, so calls
  // ends at 2 even though the first one destroys the event being invoked. After Invoke returns,
  // probe is dangling and must not be used.
  probe->onScore.AddListener([&](int) {
    ++calls;
    Object::DestroyImmediate(roots[0]);  // the probe, and its event, are gone from here on
  });
  probe->onScore.AddListener([&](int) { ++calls; });
  probe->onScore.Invoke(1);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(source);
}

TEST_F(SceneEvents, RefuseListenersTheOperationCannotServe) {
  SceneEvent<GameObject*> event;
  std::string reason;
  const OperationInfo* setCount = TypeRegistry::FindOperation("Receiver", "SetCount");
  const OperationInfo* ping = TypeRegistry::FindOperation("Receiver", "Ping");
  // Without a fixed argument the operation would get the event's GameObject*, which doesn't fit an
  // int parameter.
  EXPECT_FALSE(event.AddPersistentListener(r, *setCount, nullptr, &reason));
  EXPECT_NE(reason.find("takes int"), std::string::npos) << reason;
  Argument five = Argument::Int(5);
  // A fixed argument for Ping is refused, although the same operation may ignore the value an
  // event passes, as in onScore above.
  EXPECT_FALSE(event.AddPersistentListener(r, *ping, &five, &reason));
  EXPECT_NE(reason.find("takes no argument"), std::string::npos) << reason;
  Argument text = Argument::String("x");
  EXPECT_FALSE(event.AddPersistentListener(r, *setCount, &text, &reason));
  EXPECT_TRUE(event.AddPersistentListener(r, *setCount, &five, &reason));
  // The three refused attempts left nothing behind; the one accepted listener is SetCount with 5.
  EXPECT_EQ(event.persistentListeners().size(), 1u);
}

}  // namespace
