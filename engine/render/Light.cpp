#include "engine/render/Light.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace roll {
namespace {
EnabledList<Light>& Enabled() {
  // Never destroyed: components may still leave it while the program shuts down.
  static auto* list = new EnabledList<Light>();
  return *list;
}
}  // namespace

void Light::OnEnable() { Enabled().Add(this); }
void Light::OnDisable() { Enabled().Remove(this); }

const std::vector<Light*>& Light::allLights() { return Enabled().items(); }

Light* Light::sun() {
  // The directional light enabled earliest wins. Disabling and enabling it again moves it to the
  // end, so another may take over.
  for (Light* l : Enabled().items())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

void Light::Reflect(TypeBuilder<Light>& t) {
  // Content names this field "lightType", while the member is `type`.
  t.Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace roll

ROLL_ENUM(roll::LightType, {{"Directional", roll::LightType::Directional}})
ROLL_ENUM(roll::LightShadows,
          {{"None", roll::LightShadows::None}, {"Hard", roll::LightShadows::Hard}, {"Soft", roll::LightShadows::Soft}})
ROLL_COMPONENT(roll::Light, roll::Component)
