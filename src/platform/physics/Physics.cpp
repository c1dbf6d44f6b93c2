/*
 * Passes static physics calls on to the world's PhysicsSystem. In a world without one, ray queries
 * report no hits and a sync does nothing, while the gravity calls have no such branch. Moving an
 * object goes through its body or its transform, whichever applies.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace pw {
namespace {
constexpr int kIgnoreRaycastFallback = 2;
}

std::optional<RaycastHit> Physics::raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::optional<uint32_t> mask) {
    PhysicsSystem* s = world.findSystem<PhysicsSystem>();
    if (!s) return std::nullopt;
    // A mask given by the caller replaces the default outright, so it can include the layer that
    // is otherwise ignored.
    return s->raycast(origin, direction, maxDistance, mask.value_or(defaultRaycastLayers(world)));
}

void Physics::raycastFan(World& world, const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                         std::span<std::optional<RaycastHit>> hits, std::optional<uint32_t> mask) {
    PhysicsSystem* s = world.findSystem<PhysicsSystem>();
    if (!s) {
        // The caller's span may still hold hits from an earlier fan.
        for (auto& h : hits) h.reset();
        return;
    }
    s->raycastFan(origin, directions, maxDistance, hits, mask.value_or(defaultRaycastLayers(world)));
}

void Physics::raycastFan(World& world, const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                         std::span<std::optional<RaycastHit>> hits, NearBodies& near, std::optional<uint32_t> mask) {
    // Cleared before the system is looked up, so an early return leaves no bodies from a previous
    // call either.
    near.bodies.clear();
    PhysicsSystem* s = world.findSystem<PhysicsSystem>();
    if (!s) {
        for (auto& h : hits) h.reset();
        return;
    }
    s->raycastFan(origin, directions, maxDistance, hits, mask.value_or(defaultRaycastLayers(world)), &near);
}

uint32_t Physics::defaultRaycastLayers(const World& world) {
    int ignore = world.layerFromName("Ignore Raycast");
    if (ignore < 0 || ignore >= 32) ignore = kIgnoreRaycastFallback;
    // Every bit but the ignored layer's: with the fallback of 2 the mask is 0xFFFFFFFB.
    return ~(1u << ignore);
}

uint32_t Physics::layerMask(const World& world, std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = world.layerFromName(n);
        // Names that give no layer from 0 to 31 add nothing. Layers 0 and 3 give 1 | 8 = 9, and an
        // empty list gives 0, which selects no layer.
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    }
    return mask;
}

void Physics::moveObject(GameObject& object, const Vec3& position, const Quat& rotation, bool clearVelocity) {
    // A body in the physics world is moved by teleport, which also takes the choice about its
    // velocity; clearVelocity has no effect on the path below.
    if (auto* rb = object.getComponent<Rigidbody>(); rb && rb->inWorld()) {
        rb->teleport(position, rotation, clearVelocity);
        return;
    }
    object.transform().setPositionAndRotation(position, rotation);
    // Syncs the whole world, not just this object, so moving many objects this way repeats that
    // work for each.
    if (object.world()) syncTransforms(*object.world());
}

void Physics::syncTransforms(World& world) {
    if (PhysicsSystem* s = world.findSystem<PhysicsSystem>()) s->syncTransforms();
}

Vec3 Physics::gravity(World& world) {
    return world.system<PhysicsSystem>().gravity();
}

void Physics::setGravity(World& world, const Vec3& g) {
    world.system<PhysicsSystem>().setGravity(g);
}

}  // namespace pw
