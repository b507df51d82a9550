/*
 * Copies the sky colour into the scene's cameras once per enable, so a camera added later, or a
 * later change of `skyColor`, waits for the next enable.
 */
#include "game/Progress/WorldLook.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace roll;

void WorldLook::OnEnable() {
  for (GameObject* go : World::Get().objects())
    for (Camera* camera : go->GetComponents<Camera>()) camera->backgroundColor = skyColor;
}

void WorldLook::Reflect(TypeBuilder<WorldLook>& t) { t.Field("skyColor", &WorldLook::skyColor); }

ROLL_COMPONENT(WorldLook, roll::Component)
