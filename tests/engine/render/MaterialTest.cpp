/*
 * Checks where a renderer's material comes from, who owns it, and how its world bounds and enabled
 * list behave. A renderer either builds a material from its own serialised fields or points at a
 * shared one, which material() replaces with a private copy on first use.
 */
#include "RenderFixture.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace roll;

namespace {

// Writes a serialised field the way the content loader does.
template <class V>
void SetField(Object* target, const char* name, V value) {
  // The lookup uses the object's registered type. The cast through void* below is unchecked, so V
  // must be exactly the field's type: pass a Color or Vector2, not something convertible to it.
  const TypeInfo* type = TypeRegistry::TypeOf(target);
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->FindField(name);
  ASSERT_NE(field, nullptr) << name;
  *static_cast<V*>(field->access(static_cast<void*>(target))) = value;
}

}  // namespace

TEST_F(RenderTest, MeshRenderer_BuildsItsMaterialFromItsOwnFieldsWithoutAnAsset) {
  GameObject* go = GameObject::Create("Belt");
  // Kept inactive while the fields are written, so they are in place when the object is activated.
  go->SetActive(false);
  auto* r = go->AddComponent<MeshRenderer>();
  SetField(r, "color", Color(0.2f, 0.4f, 0.6f, 1));
  SetField(r, "tiling", Vector2(1, 4));
  SetField(r, "offset", Vector2(0, 0.5f));
  go->SetActive(true);

  Material* m = r->sharedMaterial();
  EXPECT_EQ(m->color(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(m->mainTextureScale(), Vector2(1, 4));
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0, 0.5f));
  EXPECT_EQ(r->material(), m) << "an inline material already belongs to this renderer";
}

TEST_F(RenderTest, MeshRenderer_MaterialIsAPrivateCopyOfTheSharedAsset) {
  Material shared(Color::red());
  shared.SetMainTextureScale({1, 3});
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(&shared);
  b->SetSharedMaterial(&shared);
  EXPECT_EQ(a->sharedMaterial(), &shared);

  Material* own = a->material();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(own->mainTextureScale(), Vector2(1, 3));
  own->SetMainTextureOffset({0, 0.25f});
  own->SetColor(Color::blue());
  EXPECT_EQ(a->material(), own) << "the copy is made once";
  // The copy has taken the shared asset's place on this renderer, while b still points at the
  // original.
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(shared.color(), Color::red());
  EXPECT_EQ(shared.mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(b->sharedMaterial(), &shared);
}

TEST_F(RenderTest, MeshRenderer_WorldBoundsFollowTheTransformAndTheMesh) {
  GameObject* go = GameObject::Create("Pillar");
  go->AddComponent<MeshFilter>()->mesh = PrimitiveType::Cylinder;
  auto* r = go->AddComponent<MeshRenderer>();
  go->transform()->SetPosition({5, 1, 0});
  go->transform()->SetLocalScale({2, 1, 2});
  go->transform()->SetEulerAngles({0, 0, 90});  // lies along x

  // The mesh is 1 wide and 2 tall, so the scale makes it 2 by 2 by 2. After the quarter turn its
  // height runs along x and its width along y.
  const Bounds b = r->bounds();
  EXPECT_LT(Vector3::Distance(b.center, {5, 1, 0}), 1e-4f);
  EXPECT_NEAR(b.size().x, 2, 1e-3);
  EXPECT_NEAR(b.size().y, 2, 1e-3);
  EXPECT_NEAR(b.size().z, 2, 1e-3);
  // The list is global, so a count of one also needs no enabled renderer left over from another
  // test.
  EXPECT_EQ(MeshRenderer::all().size(), 1u);
  r->SetEnabled(false);
  EXPECT_TRUE(MeshRenderer::all().empty());
}
