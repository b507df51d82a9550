#include "RenderFixture.h"

#include "engine/render/Camera.h"

using namespace roll;

namespace {

Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  return go->AddComponent<Camera>();
}

}  // namespace

TEST_F(RenderTest, CameraMain_IsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("Untagged", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  EXPECT_EQ(Camera::main(), a);

  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  a->SetEnabled(true);
  // The order counts from when a camera was last enabled, not from its creation, so A comes back
  // behind B.
  EXPECT_EQ(Camera::main(), b) << "the earliest enabled wins";

  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  a->gameObject()->SetTag("MainCamera");

  Object::DestroyImmediate(a->gameObject());
  // B is still on an inactive object, so with A destroyed no camera qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), b);
}

TEST_F(RenderTest, CameraProjection_FollowsTheLeftHandedAxes) {
  Screen::SetSize(800, 600);
  Camera* cam = MakeCamera("Cam");
  cam->transform()->SetPosition({0, 0, -10});

  const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(ahead.x, 400, 1e-3);
  EXPECT_NEAR(ahead.y, 300, 1e-3);
  // The z of a screen point is its depth ahead of the camera, in world units: from -10 to 0.
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 400) << "+x is to the right";
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 300) << "+y is up on screen";
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";

  // The top edge of the view is half the vertical field of view above the axis.
  const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 0}).y, 1, 1e-4);

  // The GL matrices agree: a point ahead lands inside the clip volume, in front of the eye.
  const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const Vector3 ndc = clip.MultiplyPoint({1, 0.5f, 0});
  const Vector3 viewport = cam->WorldToViewportPoint({1, 0.5f, 0});
  // Normalised device coordinates run from -1 to 1 and the viewport from 0 to 1, hence the shift
  // and the halving.
  EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4);
  EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
  EXPECT_LT(cam->worldToCameraMatrix().MultiplyPoint3x4({0, 0, 0}).z, 0) << "GL eye space looks down -z";
}

TEST_F(RenderTest, CameraRays_PassThroughThePointsTheyWereAimedAt) {
  Screen::SetSize(1080, 1920);
  Camera* cam = MakeCamera("Cam");
  cam->transform()->SetPosition({3, 4, -5});
  cam->transform()->SetEulerAngles({20, -35, 0});
  cam->fieldOfView = 50;

  for (Vector3 target : {Vector3(0, 0, 0), Vector3(-2, 1, 3), Vector3(1, -3, 1)}) {
    const Vector3 screen = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(screen);
    // The projection onto the ray gives the ray's nearest point to the target, so the distance
    // below measures how far the ray misses by.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    EXPECT_LT(Vector3::Distance(ray.GetPoint(along), target), 1e-3f);
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4)
        << "rays start on the near plane";
    // Works only because the screen point still carries the target's depth in z.
    EXPECT_LT(Vector3::Distance(cam->ScreenToWorldPoint(screen), target), 1e-3f);
  }
}

TEST_F(RenderTest, OrthographicCamera_KeepsSizesAtEveryDepthAndAgreesWithItsMatrices) {
  Screen::SetSize(800, 400);
  Camera* cam = MakeCamera("Cam");
  cam->orthographic = true;
  cam->orthographicSize = 10;
  cam->transform()->SetPosition({3, 50, 4});
  cam->transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), Vector3::left()));

  // Looking down with -x up on screen, +z runs to the right.
  for (float y : {0.0f, -30.0f}) {
    EXPECT_NEAR(cam->WorldToViewportPoint({3, y, 4 + 20}).x, 1, 1e-4) << "half the width is size x aspect";
    EXPECT_NEAR(cam->WorldToViewportPoint({3 - 10, y, 4}).y, 1, 1e-4) << "half the height is the size";
  }
  const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
  for (Vector3 target : {Vector3(0, 0, 0), Vector3(-2, 1, 13), Vector3(8, -20, -6)}) {
    const Vector3 ndc = clip.MultiplyPoint(target);
    const Vector3 viewport = cam->WorldToViewportPoint(target);
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4);
    const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    EXPECT_LT(Vector3::Distance(ray.direction, Vector3::down()), 1e-4f) << "every ray runs along the view";
    EXPECT_LT(Vector3::Distance(ray.GetPoint(ray.origin.y - target.y), target), 1e-3f);
  }
}
