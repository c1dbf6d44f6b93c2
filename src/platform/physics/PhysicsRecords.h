#pragma once
// Internal: what the physics world keeps per body, collider and wheel. Only physics sources
// include this; the components hold a pointer to their record and nothing else.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace pw {

class GameObject;
class HingeJoint;
class PhysicsSystem;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Things of one kind side by side. Every pass of a step walks all the bodies: a town's cars made
// one by one, each among its records, shapes and lists, lay 2 KB apart, three times a Bullet
// body's size. Slots are taken in order and given back for reuse; the pool outlives its objects.
template <class T, size_t kPerChunk = 256>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() {
        for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(kAlign));
    }
    struct Delete {
        SlotPool* pool = nullptr;
        void operator()(T* t) const {
            t->~T();
            pool->free_.push_back(t);
        }
    };
    using Ptr = std::unique_ptr<T, Delete>;
    template <class... Args>
    Ptr make(Args&&... args) {
        if (free_.empty()) {
            auto* chunk = static_cast<std::byte*>(::operator new(kSlot * kPerChunk, std::align_val_t(kAlign)));
            chunks_.push_back(chunk);
            for (size_t i = kPerChunk; i-- > 0;) free_.push_back(chunk + i * kSlot);
        }
        void* at = free_.back();
        free_.pop_back();
        return Ptr(new (at) T(std::forward<Args>(args)...), Delete{this});
    }

private:
    static constexpr size_t kAlign = alignof(T) > 16 ? alignof(T) : 16;
    static constexpr size_t kSlot = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
    std::vector<void*> chunks_;
    std::vector<void*> free_;  // the next slot to take last
};
using BodyPool = SlotPool<btRigidBody>;

// The user pointer of every Bullet collision object we create.
struct ProxyTag {
    BodyRecord* body = nullptr;        // the body the object moves with, if any
    ColliderRecord* single = nullptr;  // the one collider of an object that is not a body's compound
    bool trigger = false;
    Motion motion() const;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    size_t index = 0;  // position in PhysicsScene::colliders
    BodyRecord* body = nullptr;
    int child = -1;  // index in the body's compound; -1 when the collider has its own object
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    ProxyTag tag;
    // What the Bullet side was built from, compared every step to catch changes by code.
    ColliderShape builtShape;
    Vec3 builtScale{1, 1, 1};
    bool builtTrigger = false;
    Vec3 posePosition{0, 0, 0};  // shape pose: in the body object's frame, or in the world if static
    Quat poseRotation{1, 0, 0, 0};
    const GameObject* builtParent = nullptr;
    uint64_t builtVersion = 0;
    float volume = 0.0f;
    // Whether a component on the collider's object or its body's object hears collision
    // messages, as of the world's listener version heardVersion (and this binding to a body).
    bool heard = true;
    uint64_t heardVersion = ~uint64_t{0};
};

struct WheelRecord {
    WheelCollider* wheel = nullptr;
    size_t index = 0;
    BodyRecord* body = nullptr;
    // Ground contact of the last step, for the rpm after the step.
    bool grounded = false;
    btVector3 contactInBody{0, 0, 0};  // contact point in the Bullet body frame
    btVector3 forwardInBody{0, 0, 1};  // rolling direction in the body frame
    const btCollisionObject* ground = nullptr;
    BodyRecord* groundBody = nullptr;  // the body the wheel stood on, if any; cleared when it goes
    float previousBrake = 0.0f, previousSteer = 0.0f;
    bool cast = false;  // the wheel was cast this step
};

// A hinge's Bullet constraint and what it was built from, compared every step.
struct JointRecord {
    HingeJoint* joint = nullptr;
    size_t index = 0;
    std::unique_ptr<btHingeConstraint> constraint;
    bool inWorld = false;
    // The hinge frame in each side's object frame (the world frame when there is no other body),
    // fixed when the hinge is first built so that rebuilds of a body keep the same pivot.
    bool framesKnown = false;
    btTransform frameInA = btTransform::getIdentity(), frameInB = btTransform::getIdentity();
    const Rigidbody* framedB = nullptr;
    Vec3 framedAnchor{0, 0, 0}, framedAxis{0, 0, 0};
    // The Bullet sides the constraint stands on.
    const BodyRecord* builtA = nullptr;
    const BodyRecord* builtB = nullptr;
    const btRigidBody* builtRbA = nullptr;
    const btRigidBody* builtRbB = nullptr;
    btTransform builtComA = btTransform::getIdentity(), builtComB = btTransform::getIdentity();
    bool builtLimits = false, builtCollision = false;
    float builtMin = 0, builtMax = 0;
};

struct BodyRecord {
    Rigidbody* body = nullptr;
    PhysicsSystem* system = nullptr;
    size_t index = 0;  // position in PhysicsScene::bodies
    BodyPool::Ptr rb;
    std::unique_ptr<btCompoundShape> compound;  // none when the body holds its one collider's shape directly
    bool direct = false;
    ProxyTag tag;
    std::vector<ColliderRecord*> solids;  // compound child order
    std::vector<ColliderRecord*> triggers;
    std::vector<WheelRecord*> wheels;
    Motion motion = Motion::Dynamic;
    bool inWorld = false;
    // Asleep and out of Bullet's step (see BulletWorld::park); still in the world for queries.
    bool parked = false;
    bool unparkAsked = false;  // waiting in BulletWorld's list to go back into the step
    uint64_t heardStep = 0;    // the last contact pass that found a pair of it somebody hears, or a trigger
    bool shapeDirty = true;
    // Field values as applied to Bullet.
    float mass = -1, drag = -1, angularDrag = -1, dt = 0;
    bool useGravity = true, kinematic = false, continuous = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vec3 comSetting{0, 0, 0};
    bool comSet = false;
    float extraLinearFactor = 1, extraAngularFactor = 1;  // drag beyond what Bullet's damping can hold
    // Bullet's body frame (centre of mass, principal axes) in the object's frame.
    btTransform comFrame = btTransform::getIdentity();
    btVector3 autoCom{0, 0, 0};
    btVector3 inertia{1, 1, 1};
    // The object's pose as last written by or read into physics.
    Vec3 lastPosition{0, 0, 0};
    Quat lastRotation{1, 0, 0, 0};
    btTransform lastPose = btTransform::getIdentity();  // Bullet's pose when the object was last synced
    btVector3 preStepVelocity{0, 0, 0};
};

inline Motion ProxyTag::motion() const {
    return body ? body->motion : Motion::Static;
}

// The collider a Bullet object (and compound child index) stands for; nullptr when none.
inline ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) {
    const auto* tag = object ? static_cast<const ProxyTag*>(object->getUserPointer()) : nullptr;
    if (!tag) return nullptr;
    if (tag->single) return tag->single;
    if (tag->body && tag->body->direct) return tag->body->solids.empty() ? nullptr : tag->body->solids[0];
    if (tag->body && childIndex >= 0 && static_cast<size_t>(childIndex) < tag->body->solids.size())
        return tag->body->solids[childIndex];
    return nullptr;
}

// A collider's handle as one number: it orders colliders by when they were made, the same on every run.
inline uint64_t creationOrder(const Collider& collider) {
    const Handle h = collider.handle();
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}

inline const ProxyTag* tagOf(const btCollisionObject* object) {
    return object ? static_cast<const ProxyTag*>(object->getUserPointer()) : nullptr;
}

// A body that Bullet may move this step: awake, and not static. A static collider and a body
// asleep on it have nothing new to say to each other until one of them is woken.
inline bool mayMove(const btCollisionObject* object, const ProxyTag& tag) {
    return tag.motion() != Motion::Static && object->isActive();
}

// The object stands for exactly one collider: its contacts all belong to one collider pair.
inline bool oneCollider(const ProxyTag& tag) {
    return tag.single || (tag.body && tag.body->direct);
}

}  // namespace pw
