#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace roll {

enum class Space { World, Self };

/// Position, rotation and scale of a game object, and its place in the hierarchy.
/// Local values are relative to the parent; world values are computed through the parents.
class Transform final : public Component {
public:
  Transform* parent() const { return parent_; }
  /// Moves this object under `parent` (null: a root of its scene), appended as the last child.
  /// With `worldPositionStays` the world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  /// A descendant by a slash-separated path of names ("Arm/Tip"), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// Product of the scales down the hierarchy (exact without rotated non-uniform scales).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so that its +z points along `direction` (its +y toward world up).
  void SetForward(Vector3 direction);

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  /// Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

  /// Turns by Euler angles (degrees: z, then x, then y) about the local or the world axes.
  void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float angle);
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  /// Set whenever this transform's world pose changes (its own edits or a parent's). The
  /// physics layer clears it once it has seen the change.
  bool hasChanged() const { return hasChanged_; }
  /// Asks the processor for what setting the local pose touches, ahead of a pass that sets
  /// the poses of many transforms (physics writing its bodies back).
  void PrefetchPose() const {
    __builtin_prefetch(&parent_, 1);
    __builtin_prefetch(&localRotation_, 1);
    __builtin_prefetch(&subtreeMarked_, 1);
  }
  void SetHasChanged(bool changed) {
    hasChanged_ = changed;
    if (!changed) Unmark();
  }

private:
  friend class World;
  friend class GameObject;
  void MarkDirty();
  /// This transform is no longer dirty or changed: neither it nor its parents can count on a
  /// whole marked subtree any more.
  void Unmark() const {
    if (!subtreeMarked_) return;
    subtreeMarked_ = false;
    for (const Transform* t = parent_; t && t->childrenMarked_; t = t->parent_)
      t->childrenMarked_ = t->subtreeMarked_ = false;
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable Matrix4x4 localToWorld_;
  mutable bool dirty_ = true;
  bool hasChanged_ = true;
  // True when this transform and every one below it are dirty and changed, so marking them
  // again can stop here. Whenever one below is cleaned or has its change taken, the flag is
  // cleared on it and up its parents; a marked transform therefore only has marked children.
  mutable bool subtreeMarked_ = true;
  // True when every child's subtree is marked. A body's pose written back by physics clears
  // the change on the body alone, so its next pose need not visit the children again.
  mutable bool childrenMarked_ = true;
};

}  // namespace roll
