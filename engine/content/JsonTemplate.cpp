/*
 * Builds fresh copies of an object from a template file that stays parsed, recording the
 * template's key in the loader's chain meanwhile so that a nested use of itself can be recognised.
 */
#include "engine/content/JsonTemplate.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/ObjectReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace roll {

JsonTemplate::JsonTemplate(ContentLoader& loader, std::string key, std::shared_ptr<const JsonFile> file)
    : loader_(loader), key_(std::move(key)), file_(std::move(file)) {
  SetName(key_);
}

const JsonTemplate::Tagged* JsonTemplate::FindTagged(std::string_view tag) const {
  for (const Tagged& t : tagged_)
    if (t.tag == tag) return &t;
  return nullptr;
}

GameObject* JsonTemplate::Build(Transform* parent) const {
  ROLL_ASSERT(World::Get().constructing(), "ObjectTemplate::Build outside a construction; use Instantiate");
  ContentLoader::LoadScope scope(loader_);
  auto& chain = loader_.buildChain_;
  chain.push_back(key_);
  // Removes the key even when reading throws; a leftover would look like a cycle later.
  struct Pop {
    std::vector<std::string>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{chain};
  ObjectReader reader(loader_, *file_);
  GameObject* root = reader.BuildObject(file_->root["object"], "/object", parent);
  // Runs after the whole tree exists, since a reference may name an object built later.
  reader.ResolveReferences({root});
  return root;
}

}  // namespace roll
