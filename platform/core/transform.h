#pragma once
// Transform: position, rotation and scale relative to the parent, and the
// parent chain. The engine is 2D: the world transform is built from the
// position, the rotation about z and the x/y scale; rotations about x and y
// are stored and read back but do not move anything. Euler angles are read
// back in [0, 360), as mainstream engines report them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Transform final : public Component {
 public:
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  Vector3 Position() const;
  void SetPosition(const Vector3& world);

  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees) { localEuler_ = degrees; }
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& worldDegrees);
  // World rotation about z, degrees, not wrapped.
  float RotationZ() const;

  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 LossyScale() const;

  // World directions of the local axes.
  Vector3 Up() const;
  Vector3 Right() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform* ancestor) const;

 protected:
  void OnDestroyRequested() override;

 private:
  friend class GameObject;
  friend class Engine;
  Transform() = default;

  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx ; y' = b x + d y + ty
    float tx = 0, ty = 0, tz = 0;
    float rotation = 0;  // accumulated z rotation, degrees
  };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  Vector3 localPosition_;
  Vector3 localEuler_;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace platform
