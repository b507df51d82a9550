#pragma once

// Raw Bullet worlds for benchmarks that compare the engine's step with Bullet's own: the
// conversions, the shapes of engine colliders, and a world with the engine's settings.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

inline btVector3 Bt(roll::Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(roll::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

/// The Bullet shape of an engine collider's world shape (meshes are not supported: a box).
inline std::unique_ptr<btCollisionShape> MakeShape(const roll::ColliderShape& s) {
  using roll::ColliderShapeKind;
  switch (s.kind) {
    case ColliderShapeKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ColliderShapeKind::Capsule: {
      float cylinder = std::max(0.0f, s.height - 2 * s.radius);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    default: return std::make_unique<btBoxShape>(Bt(s.size * 0.5f));
  }
}

/// A Bullet world with the engine's settings (gravity, 6 solver iterations, Bullet's sphere-box
/// contact test for sphere-box pairs) that owns the shapes and objects put into it.
class RawBulletWorld {
public:
  RawBulletWorld() {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
    boxSphere_.m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
    world_->getSolverInfo().m_numIterations = 6;
    world_->setGravity(btVector3(0, -9.81f, 0));
  }
  ~RawBulletWorld() {
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
  }
  RawBulletWorld(const RawBulletWorld&) = delete;
  RawBulletWorld& operator=(const RawBulletWorld&) = delete;

  btCollisionShape* Own(std::unique_ptr<btCollisionShape> shape) {
    return shapes_.emplace_back(std::move(shape)).get();
  }
  btRigidBody* AddBody(std::unique_ptr<btRigidBody> body) {
    world_->addRigidBody(body.get());
    return static_cast<btRigidBody*>(objects_.emplace_back(std::move(body)).get());
  }
  btCollisionObject* AddStatic(std::unique_ptr<btCollisionObject> obj) {
    world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    return objects_.emplace_back(std::move(obj)).get();
  }
  void Step(float dt) { world_->stepSimulation(dt, 0); }
  std::size_t objectCount() const { return objects_.size(); }

private:
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
  btDefaultCollisionConfiguration config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};
