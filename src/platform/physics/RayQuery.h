#pragma once
// Internal: ray tests on the Bullet world. closest() and fan() gather candidates from Bullet's
// broadphase (along the ray, or once in the box around a fan of rays) and test each with the
// same exact routines: Bullet's btRayAabb for boxes and rayTestSingle for the other shapes. So a
// ray gives the same hit through either. bullet() is Bullet's stock rayTest, kept as the
// reference. A ray that starts inside a shape does not hit it; equal distances go to the
// collider created first.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace pw {

struct RayFilter {
    uint32_t mask = ~0u;
    bool triggers = true;
    const BodyRecord* ignore = nullptr;  // a body whose colliders the ray passes through
};

struct RayResult {
    ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btScalar fraction = 1;
};

class RayQuery {
public:
    static std::optional<RayResult> closest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                            const RayFilter& filter);
    // A box whose bodies fan() lists as well: the objects of bodies (no static collider, no
    // trigger) that pass the filter and whose bounds meet it.
    struct NearBox {
        btVector3 lo, hi;
        std::vector<const btCollisionObject*>* bodies;
    };
    static void fan(btCollisionWorld& world, const btVector3& from, std::span<const btVector3> to,
                    const RayFilter& filter, std::span<std::optional<RayResult>> out, const NearBox* near = nullptr);
    static std::optional<RayResult> bullet(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                           const RayFilter& filter);
    static bool accepts(const RayFilter& filter, const ColliderRecord& collider);
    static bool acceptsObject(const RayFilter& filter, const btCollisionObject& object);

private:
    static void testCandidates(const btVector3& from, std::span<const btVector3> to, const RayFilter& filter,
                               std::span<std::optional<RayResult>> out);
    static void testShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                          ColliderRecord& collider, const btVector3& from, const btVector3& to,
                          std::optional<RayResult>& best);
    static thread_local std::vector<const btCollisionObject*> candidates_;
};

}  // namespace pw
