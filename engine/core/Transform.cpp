#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace roll {

void Transform::MarkDirty() {
  // Every descendant's world pose moves with this one. This runs for every pose physics writes
  // back, so it stops at subtrees that are marked already and allocates nothing.
  if (subtreeMarked_) return;
  dirty_ = true;
  hasChanged_ = true;
  // Reading only this matrix clears subtreeMarked_ but leaves childrenMarked_ set, so the next
  // move flags this transform and skips the loop.
  if (!childrenMarked_) {
    for (Transform* c : children_) c->MarkDirty();
    childrenMarked_ = true;
  }
  subtreeMarked_ = true;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent refreshes its own cache first, so a dirty chain is rebuilt from the top down.
    // This relies on a clean transform having only clean ancestors.
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    // If the mark stayed, the next MarkDirty would return early and this matrix would go stale.
    Unmark();
  }
  return localToWorld_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) {
    return;
  }
  if (parent && (parent == this || parent->IsChildOf(this))) {
    log::Warn("core", "cannot parent '{}' under its own descendant '{}'", gameObject()->name(),
              parent->gameObject()->name());
    return;
  }
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  World& w = World::Get();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    w.RemoveRoot(gameObject());
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    Scene* scene = parent->gameObject()->scene();
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->scene_ = scene;
      stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
  } else {
    Scene* scene = gameObject()->scene();
    if (!scene || !scene->isLoaded()) scene = w.activeScene();
    w.AddRoot(gameObject(), scene);
  }
  if (worldPositionStays) {
    Quaternion pr = parent ? parent->rotation() : Quaternion::identity();
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    localRotation_ = Quaternion::Inverse(pr) * r;
    localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localScale_ = Vector3(div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z));
  }
  MarkDirty();
  w.RefreshActive(gameObject());
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    const auto& roots = gameObject()->scene()->GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts positions after this transform is taken out. Moving A to 2 in [A, B, C] leaves
// [B, C] and inserts at 2, giving [B, C, A]. Values out of range are clamped; a root keeps its
// place.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Goes one name per level and takes the first child that matches, without trying a later namesake
// if the rest of the path fails. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // The offset from the point is turned, then added back: at (1, 0, 0), half a turn about y around
  // the origin gives (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  // A Self translation is rotated but not scaled, so its length is in world units.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 f = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (f.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(f, worldUp));
}

}  // namespace roll
