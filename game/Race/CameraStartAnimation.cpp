#include "game/Race/CameraStartAnimation.h"

#include "game/Race/CameraAnimationActions.h"
#include "game/Race/RaceActions.h"
#include "game/Race/ReplayDeck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/EventSystem.h"

using namespace roll;

void CameraStartAnimation::PlayCameraAnimation() {
  flight = Sequence::Create();
  flight.Pause();
  // Linked to this component, so a flight whose scene goes away ends quietly instead of
  // calling back into it.
  flight.SetLink(this);
  const Ref<CameraStartAnimation> self(this);
  flight.OnStart([self] {
    if (CameraStartAnimation* s = self.get()) s->FadeIn();
  });
  flight.OnComplete([self] {
    if (CameraStartAnimation* s = self.get()) s->FinishFlight();
  });

  // Only the level manager starts the flight (content cannot wire it), right after placing a
  // world, and every world of the level list is checked at load to bring this path.
  GameObject* pathObject = GameObject::FindWithTag(kPathTag);
  ROLL_ASSERT(pathObject, "no active object tagged AnimationPointsParent holds the opening path");
  Transform* path = pathObject->transform();
  Transform* camera = cameraTransform.get();

  hasEnd = path->childCount() > 0;
  if (hasEnd) {
    Transform* start = path->GetChild(0);
    camera->SetPositionAndRotation(start->position(), start->rotation());
    Transform* last = path->GetChild(path->childCount() - 1);
    endPosition = last->position();
    endRotation = last->rotation();
  }
  for (int i = 1; i < path->childCount(); ++i) {
    Transform* point = path->GetChild(i);
    const Vector3 e = point->eulerAngles();
    const Vector3 angles(Mathf::Repeat(e.x, 360), Mathf::Repeat(e.y, 360), Mathf::Repeat(e.z, 360));
    flight.Append(tween::DOMove(camera, point->position(), duration).SetEase(ease));
    flight.Join(tween::DORotate(camera, angles, duration, RotateMode::Fast).SetEase(ease));
  }
  flight.SetDelay(animationStartDelay).Play();
  if (GameObject* hint = skipHint.get()) hint->SetActive(true);
}

void CameraStartAnimation::Update() {
  if (!flight.IsActive()) return;
  bool asked = false;
  if (ReplayDeck::Playing()) {
    asked = ReplayDeck::SkipOpeningNow();
  } else if (Input::GetMouseButtonDown(0)) {
    // A press on a control (the home or restart button, an open popup) is the control's.
    const Vector3 at = Input::mousePosition();
    asked = EventSystem::RaycastAt(Vector2(at.x, at.y)) == nullptr;
  } else if (Input::anyKeyDown() && !Input::GetMouseButtonDown(1) && !Input::GetMouseButtonDown(2)) {
    // The keys that open a popup or quit keep their own meaning.
    asked = !Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::GamepadStart) &&
            !Input::GetKeyDown(KeyCode::GamepadBack);
  }
  if (asked) SkipCameraAnimation();
}

void CameraStartAnimation::SkipCameraAnimation() {
  if (!flight.IsActive()) return;
  flight.Kill(false);
  fade.Kill(false);
  if (MeshRenderer* image = fadeImage.get()) {
    Color c = image->material()->color();
    c.a = 0;
    image->material()->SetColor(c);
  }
  if (hasEnd) cameraTransform->SetPositionAndRotation(endPosition, endRotation);
  ReplayDeck::OpeningSkipped();
  CameraAnimationActions::OnCameraAnimationSkipped.Raise();
  FinishFlight();
}

void CameraStartAnimation::FadeIn() {
  MeshRenderer* image = fadeImage.get();
  if (!image) return;
  // A tween made during the tween pass would start at the next one; moving it to the
  // flight's own time keeps the fade in step with the first leg.
  fade = tween::DOFade(image->material(), 0.0f, duration);
  fade.Goto(flight.Elapsed(), true);
}

void CameraStartAnimation::FinishFlight() {
  if (GameObject* hint = skipHint.get()) hint->SetActive(false);
  CameraAnimationActions::OnCameraAnimationEnd.Raise();
  RaceActions::OnStartCountDown.Raise();
  gameObject()->SetActive(false);
}

// clang-format off
void CameraStartAnimation::Reflect(TypeBuilder<CameraStartAnimation>& t) {
  t.Field("cameraTransform", &CameraStartAnimation::cameraTransform).Required()
      .Field("duration", &CameraStartAnimation::duration).Min(0)
      .Field("animationStartDelay", &CameraStartAnimation::animationStartDelay).Min(0)
      .Field("ease", &CameraStartAnimation::ease)
      .Field("fadeImage", &CameraStartAnimation::fadeImage)
      .Field("skipHint", &CameraStartAnimation::skipHint)
      .Operation("SkipCameraAnimation", &CameraStartAnimation::SkipCameraAnimation);
}
// clang-format on

ROLL_COMPONENT(CameraStartAnimation, roll::Component)
