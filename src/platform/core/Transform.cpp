/*
 * Keeps an object's local pose and derives its world pose from it on demand. The local setters go
 * through changed(), which drops the kept world pose here and in descendants that hold one; the
 * next read computes it again, asking the parent first. The world setters convert their value into
 * the parent's space and end in the local setters, so they take the same path.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace pw {

void Transform::changed() {
    ++version_;
    invalidateWorld();
}

void Transform::invalidateWorld() {
    // Several writes between two reads raise worldVersion_ once, because this return skips them
    // until a refresh. That is why worldVersion() refreshes before it reads.
    if (!worldValid_) return;
    worldValid_ = false;
    positionValid_ = false;
    ++worldVersion_;
    if (!childValid_) return;
    childValid_ = false;
    for (GameObject* c : owner_->children()) c->transform().invalidateWorld();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    changed();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    changed();
}

// The same operations in the same order as walking the parents on every read, so a kept pose is
// bit for bit the one a fresh walk gives: the rotation and scale build on the parent's kept ones,
// the position goes through the parents' local poses one by one.
void Transform::refreshWorld() const {
    const GameObject* p = owner_->parent();
    if (p) {
        const Transform& pt = p->transform();
        if (!pt.worldValid_) pt.refreshWorld();
        worldRotation_ = glm::normalize(pt.worldRotation_ * localRotation_);
        worldScale_ = pt.worldScale_ * localScale_;
        // Set on the parent so that its next change visits its children; without it the pose kept
        // here would outlive a move of the parent.
        pt.childValid_ = true;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldValid_ = true;
}

void Transform::refreshPosition() const {
    // invalidateWorld() returns early while worldValid_ is off, so a position marked valid without
    // it would not be dropped by later changes.
    if (!worldValid_) refreshWorld();
    const GameObject* p = owner_->parent();
    worldPosition_ = p ? p->transform().transformPoint(localPosition_) : localPosition_;
    positionValid_ = true;
}

void Transform::setPosition(const Vec3& p) {
    const GameObject* parent = owner_->parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    const GameObject* parent = owner_->parent();
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    // Scale, then rotation, then offset: with no rotation, scale 2 and position 1, a point at 3
    // lands at 7 in the parent.
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const GameObject* p = owner_->parent();
    return p ? p->transform().transformPoint(inParent) : inParent;
}

// Undoes the parents first, from the root down, then the local offset, rotation and scale: 7 goes
// back to (7 - 1) / 2 = 3. An axis scaled to zero gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const GameObject* p = owner_->parent();
    const Vec3 inParent = p ? p->transform().inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::translate(const Vec3& delta, Space space) {
    // A Self delta is turned by the world rotation but not scaled, so its length is in world
    // units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& euler, Space space) {
    const Quat q = math::fromEuler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = math::angleAxis(degrees, axis);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(math::lookRotation(d, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return owner_->children().size(); }

Transform* Transform::child(size_t i) const {
    const auto& c = owner_->children();
    return i < c.size() ? &c[i]->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_->findChild(path);
    return o ? &o->transform() : nullptr;
}

}  // namespace pw
