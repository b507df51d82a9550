/*
 * Checks what the type registry knows about the test types and how it calls their operations by
 * name. The first tests look up types, fields and enum values by string and compare them with the
 * C++ declarations. The invoke tests build live components, call operations through the registry
 * and read the result from the log that Receiver keeps in calls. Refused calls must return false
 * and leave that log untouched.
 */
#include "engine/content/Reflection.h"
#include "engine/content/TypeRegistry.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestTypes.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

// Keeps the order of AllFields, so a test can compare order as well as spelling. The type must not
// be null.
std::vector<std::string> FieldNames(const TypeInfo* t) {
  std::vector<std::string> out;
  for (const FieldInfo* f : t->AllFields()) out.push_back(f->name);
  return out;
}

}  // namespace

TEST(Reflection, RegistersNameBaseCategoryAndHooks) {
  const TypeInfo* probe = TypeRegistry::Find("Probe");
  ASSERT_NE(probe, nullptr);
  // Comparing pointers shows that lookup by name and by C++ type reach the same TypeInfo object,
  // not two equal copies.
  EXPECT_EQ(probe, TypeRegistry::Of<Probe>());
  EXPECT_EQ(probe->category, TypeCategory::Component);
  EXPECT_EQ(probe->base(), nullptr);  // roll::Component is the root
  EXPECT_EQ(probe->hooks, HookMaskOf<Probe>());

  const TypeInfo* loud = TypeRegistry::Find("LoudReceiver");
  ASSERT_NE(loud, nullptr);
  EXPECT_EQ(loud->base(), TypeRegistry::Find("Receiver"));
  EXPECT_TRUE(loud->IsA(TypeRegistry::Find("Receiver")));
  EXPECT_FALSE(TypeRegistry::Find("Receiver")->IsA(loud));
  // LoudReceiver overrides Update and nothing else that is a hook, while Receiver overrides none,
  // so the masks differ between base and subclass.
  EXPECT_EQ(loud->hooks, kHookUpdate);
  EXPECT_EQ(TypeRegistry::Find("Receiver")->hooks, 0u);

  EXPECT_EQ(TypeRegistry::Find("TrackAsset")->category, TypeCategory::Asset);
  EXPECT_EQ(TypeRegistry::Find("Lap")->category, TypeCategory::Struct);
  EXPECT_EQ(TypeRegistry::Find("Lap")->create, nullptr);
  EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
  EXPECT_TRUE(TypeRegistry::Problems().empty());
}

TEST(Reflection, FieldsOfTheBaseComeFirstWithTheirExactNames) {
  EXPECT_EQ(FieldNames(TypeRegistry::Find("LoudReceiver")), (std::vector<std::string>{"gain", "volume"}));
  EXPECT_EQ(FieldNames(TypeRegistry::Find("Lap")), (std::vector<std::string>{"number", "time", "notes"}));
  const TypeInfo* loud = TypeRegistry::Find("LoudReceiver");
  EXPECT_NE(loud->FindField("gain"), nullptr);
  // Lookup is case-sensitive: "gain" is found, even though it is declared on the base, but "Gain"
  // is not.
  EXPECT_EQ(loud->FindField("Gain"), nullptr);
}

TEST(Reflection, EnumsHaveNamedValues) {
  const EnumInfo* e = TypeRegistry::FindEnum("Mode");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, TypeRegistry::FindEnum(typeid(Mode)));
  // Starts at -1, a value no Mode has, so the 7 below must have been written by ValueOf. Fly is
  // third in the list but has the value 7, which tells a value from a position.
  std::int64_t v = -1;
  EXPECT_TRUE(e->ValueOf("Fly", v));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(*e->NameOf(1), "Roll");
  EXPECT_FALSE(e->ValueOf("Swim", v));
}

class ReflectionInvoke : public ContentTest {};

TEST_F(ReflectionInvoke, OperationsAreCalledByNameWithTheirArgument) {
  GameObject* go = GameObject::Create("R");
  auto* r = go->AddComponent<LoudReceiver>();
  auto* p = go->AddComponent<Probe>();

  EXPECT_TRUE(TypeRegistry::Invoke(r, "Ping"));
  EXPECT_TRUE(TypeRegistry::Invoke(r, "SetCount", Argument::Int(3)));
  EXPECT_TRUE(TypeRegistry::Invoke(r, "SetLabel", Argument::String("hi")));
  EXPECT_TRUE(TypeRegistry::Invoke(r, "Toggle", Argument::Bool(true)));
  EXPECT_TRUE(TypeRegistry::Invoke(r, "Touch", Argument::OfObject(ArgKind::GameObject, go)));
  // The probe sits on the same game object as the receiver, so Meet logs "Meet R".
  EXPECT_TRUE(TypeRegistry::Invoke(r, "Meet", Argument::OfObject(ArgKind::Component, p)));
  EXPECT_TRUE(TypeRegistry::Invoke(r, "Shout"));  // its own, beside the inherited ones
  // An operation without parameter ignores a given value.
  EXPECT_TRUE(TypeRegistry::Invoke(r, "Ping", Argument::Int(9)));
  EXPECT_EQ(r->calls, (std::vector<std::string>{"Ping", "SetCount 3", "SetLabel hi", "Toggle on", "Touch R", "Meet R",
                                                "Shout", "Ping"}));

  r->calls.clear();
  // The number is whole, yet a Float argument is not converted for an int parameter.
  EXPECT_FALSE(TypeRegistry::Invoke(r, "SetCount", Argument::Float(3)));  // wrong kind
  EXPECT_FALSE(TypeRegistry::Invoke(r, "SetCount"));                      // missing argument
  EXPECT_FALSE(TypeRegistry::Invoke(r, "Nope"));
  EXPECT_FALSE(TypeRegistry::Invoke(nullptr, "Ping"));
  const OperationInfo* ping = TypeRegistry::FindOperation("Receiver", "Ping");
  ASSERT_NE(ping, nullptr);
  // Calling through the OperationInfo skips the lookup by name, so the operation itself has to
  // check the type of its target.
  EXPECT_FALSE(ping->Invoke(p));  // a Probe is not a Receiver
  EXPECT_TRUE(r->calls.empty());

  const OperationInfo* setCount = TypeRegistry::FindOperation("LoudReceiver", "SetCount");
  ASSERT_NE(setCount, nullptr);
  EXPECT_EQ(setCount->arg.kind, ArgKind::Int);
  // For a component parameter the argument description prints the expected component type, here
  // the Probe of Meet.
  EXPECT_EQ(TypeRegistry::FindOperation("Receiver", "Meet")->arg.ToString(), "Probe");
}

TEST_F(ReflectionInvoke, GameObjectOffersSetActive) {
  GameObject* go = GameObject::Create("G");
  EXPECT_TRUE(TypeRegistry::Invoke(go, "SetActive", Argument::Bool(false)));
  EXPECT_FALSE(go->activeSelf());
}
