#include "engine/render/MeshRenderer.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/render/EnabledList.h"
#include "engine/render/MeshFilter.h"

namespace roll {
namespace {
EnabledList<MeshRenderer>& Enabled() {
  // Never destroyed: components may still leave it while the program shuts down.
  static auto* list = new EnabledList<MeshRenderer>();
  return *list;
}
}  // namespace

// Builds the inline material up front when no asset is assigned; the returned pointer isn't
// needed.
void MeshRenderer::Awake() { sharedMaterial(); }

void MeshRenderer::OnEnable() { Enabled().Add(this); }

void MeshRenderer::OnDisable() { Enabled().Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Enabled().items(); }

Material* MeshRenderer::sharedMaterial() {
  if (own_) return own_.get();
  if (asset_) return asset_.get();
  // Once built, own_ is returned early, so later changes to the inline fields have no effect until
  // it is reset.
  own_ = std::make_unique<Material>(color_);
  own_->SetName(gameObject() ? gameObject()->name() : "Material");
  own_->SetMainTexture(texture_);
  own_->SetMainTextureScale(tiling_);
  own_->SetMainTextureOffset(offset_);
  own_->SetEmission(emission_);
  own_->SetSmoothness(smoothness_);
  return own_.get();
}

Material* MeshRenderer::material() {
  // Without an asset there is nothing to clone, and sharedMaterial() returns or builds the
  // renderer's own material.
  if (!own_ && asset_) {
    own_ = asset_->Clone();
  }
  return sharedMaterial();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
  asset_ = material;
  // Destroys the own material, so pointers to it from earlier calls end here.
  own_.reset();
}

Bounds MeshRenderer::bounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  if (!filter) return Bounds(m.GetPosition(), Vector3::zero());
  return filter->sharedMesh()->bounds().Transformed(m);
}

// clang-format off
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::asset_)
      .Field("color", &MeshRenderer::color_)
      .Field("texture", &MeshRenderer::texture_).ContentPath()
      .Field("tiling", &MeshRenderer::tiling_)
      .Field("offset", &MeshRenderer::offset_)
      .Field("emission", &MeshRenderer::emission_)
      .Field("smoothness", &MeshRenderer::smoothness_)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Check([](const MeshRenderer& m, std::string& why) { return Material::CheckTexture(m.texture_, why); });
}
// clang-format on

}  // namespace roll

ROLL_COMPONENT(roll::MeshRenderer, roll::Component)
