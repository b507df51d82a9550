/*
 * Copies the component's lighting fields into the global RenderSettings on enable, and registers
 * those fields by name so content can fill them in. The settings are copies, so a field changed
 * after OnEnable has no effect until the component is enabled again.
 */
#include "engine/render/SceneLighting.h"

#include "engine/content/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace roll {

void SceneLighting::OnEnable() {
  RenderSettings::SetAmbientLight(ambientLight);
  RenderSettings::SetFog(fog);
  RenderSettings::SetFogColor(fogColor);
  RenderSettings::SetFogStartDistance(fogStartDistance);
  RenderSettings::SetFogEndDistance(fogEndDistance);
  RenderSettings::SetShadowDistance(shadowDistance);
}

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
  t.Field("ambientLight", &SceneLighting::ambientLight)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogStartDistance", &SceneLighting::fogStartDistance)
      .Field("fogEndDistance", &SceneLighting::fogEndDistance)
      .Field("shadowDistance", &SceneLighting::shadowDistance);
}

}  // namespace roll

ROLL_COMPONENT(roll::SceneLighting, roll::Component)
