#include "engine/render/Material.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/ImageFile.h"
#include "engine/content/Reflection.h"

#include <filesystem>

namespace roll {

std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>(color_);
  // Cloning "Stone" gives "Stone (Instance)"; cloning that adds the suffix again.
  m->SetName(name() + " (Instance)");
  m->texture_ = texture_;
  m->tiling_ = tiling_;
  m->offset_ = offset_;
  m->emission_ = emission_;
  m->smoothness_ = smoothness_;
  return m;
}

bool Material::Validate(std::string& reason) { return CheckTexture(texture_, reason); }

bool Material::CheckTexture(const std::string& texture, std::string& reason) {
  if (texture.empty() || !ContentLoader::initialized()) return true;
  std::filesystem::path disk;
  if (!ContentLoader::Get().TryResolve(texture, disk, reason)) return false;
  ImageInfo info;
  std::string why;
  if (ImageFile::Check(disk, info, why)) return true;
  reason = "cannot read the texture '" + texture + "': " + why;
  return false;
}

// clang-format off
void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color_)
      .Field("texture", &Material::texture_).ContentPath()
      .Field("tiling", &Material::tiling_)
      .Field("offset", &Material::offset_)
      .Field("emission", &Material::emission_)
      .Field("smoothness", &Material::smoothness_);
}
// clang-format on

}  // namespace roll

ROLL_ASSET(roll::Material, roll::Asset)
