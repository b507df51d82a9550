#include "engine/render/BlobShadow.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"

namespace roll {
namespace {
EnabledList<BlobShadow>& Enabled() {
  // Never destroyed: components may still leave it while the program shuts down.
  static auto* list = new EnabledList<BlobShadow>();
  return *list;
}
}  // namespace

void BlobShadow::OnEnable() { Enabled().Add(this); }
void BlobShadow::OnDisable() { Enabled().Remove(this); }

const std::vector<BlobShadow*>& BlobShadow::all() { return Enabled().items(); }

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
  t.Field("radius", &BlobShadow::radius).Min(0).Field("reach", &BlobShadow::reach).Min(0);
}

}  // namespace roll

ROLL_COMPONENT(roll::BlobShadow, roll::Component)
