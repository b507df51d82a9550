/*
 * Copies, checks and registers a material's settings: Reflect binds content fields to the private
 * members that Clone copies one by one and Validate partly checks.
 */
#include "engine/render/Material.h"

#include "engine/content/ContentLoader.h"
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

bool Material::Validate(std::string& reason) {
  if (texture_.empty() || !ContentLoader::initialized()) return true;
  std::error_code ec;
  // With an error_code, a filesystem error gives false instead of throwing, so a path that can't
  // be queried is also reported as not found.
  if (std::filesystem::is_regular_file(ContentLoader::Get().Resolve(texture_), ec)) return true;
  reason = "texture '" + texture_ + "' not found";
  return false;
}

void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color_)
      .Field("texture", &Material::texture_).ContentPath()
      .Field("tiling", &Material::tiling_)
      .Field("offset", &Material::offset_)
      .Field("emission", &Material::emission_)
      .Field("smoothness", &Material::smoothness_);
}

}  // namespace roll

ROLL_ASSET(roll::Material, roll::Asset)
