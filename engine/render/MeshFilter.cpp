/*
 * Registers the filter with the content system, where its one field picks a built-in shape by
 * name; a mesh given through SetSharedMesh is not a content field.
 */
#include "engine/render/MeshFilter.h"

#include "engine/content/Reflection.h"

namespace roll {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh); }

}  // namespace roll

// These strings are the spellings content uses, so a new PrimitiveType needs an entry here too.
ROLL_ENUM(roll::PrimitiveType, {{"Cube", roll::PrimitiveType::Cube},
                                {"Sphere", roll::PrimitiveType::Sphere},
                                {"Capsule", roll::PrimitiveType::Capsule},
                                {"Cylinder", roll::PrimitiveType::Cylinder},
                                {"Plane", roll::PrimitiveType::Plane},
                                {"Cone", roll::PrimitiveType::Cone},
                                {"Torus", roll::PrimitiveType::Torus},
                                {"Quad", roll::PrimitiveType::Quad}})
ROLL_COMPONENT(roll::MeshFilter, roll::Component)
