#pragma once
// Local and world pose of an object. The hierarchy itself lives on GameObject.
#include <string_view>

#include "platform/core/Math.h"

namespace pw {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::fromEuler(e)); }

    // World pose, kept from the last read until this transform or one above it changes.
    Vec3 position() const {
        if (!positionValid_) refreshPosition();
        return worldPosition_;
    }
    Quat rotation() const {
        if (!worldValid_) refreshWorld();
        return worldRotation_;
    }
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    Vec3 lossyScale() const {
        if (!worldValid_) refreshWorld();
        return worldScale_;
    }
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(math::fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);

    // Hierarchy, as transforms.
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* child(size_t i) const;
    // Child by name or by path "a/b/c" below this one, inactive ones included.
    Transform* find(std::string_view path) const;

    // Bumped by every write, so followers (physics) can tell code moved the object.
    uint64_t version() const { return version_; }
    // Changes whenever the world pose may have: a write to this transform or to one above it, or
    // a new parent. Two equal readings mean position(), rotation() and lossyScale() are unchanged.
    uint64_t worldVersion() const {
        if (!worldValid_) refreshWorld();
        return worldVersion_;
    }

private:
    void changed();
    // Drops the kept world pose of this transform and of everything below it.
    void invalidateWorld();
    void refreshWorld() const;
    void refreshPosition() const;

    // Local pose first, world pose with its flags after (see GameObject's layout).
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    GameObject* owner_;
    // The world pose as last computed. A valid one always has a valid parent: a change above
    // that finds a transform already invalid can stop there, its subtree is invalid too.
    mutable bool worldValid_ = false;     // rotation and scale
    mutable bool positionValid_ = false;  // only ever with worldValid_: it costs a walk, so it waits to be asked for
    // Some child may hold a valid world pose. Without one a change stops here: a car that physics
    // and its rig both move each step would otherwise visit every child twice, to find them stale.
    mutable bool childValid_ = false;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    uint64_t worldVersion_ = 0;
    friend class GameObject;
    friend class World;
};

}  // namespace pw
