#pragma once
// Ray tests and world settings, for game code. Queries see the physics world as of the last
// fixed step plus every collider and body change made through the physics API since; a
// transform moved by code reaches the world at the next fixed step or syncTransforms().
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace pw {

class GameObject;
class Rigidbody;
class World;

class Physics {
public:
    // Longest ray we cast; longer (or infinite) distances are cut to this.
    static constexpr float kMaxRayDistance = 100000.0f;

    // Closest hit within maxDistance along direction (need not be normalised). Trigger colliders
    // are hit; colliders the ray starts inside are not. mask: bits of layers to test; none means
    // every layer but "Ignore Raycast".
    static std::optional<RaycastHit> raycast(World& world, const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kMaxRayDistance,
                                             std::optional<uint32_t> mask = std::nullopt);
    // Several rays from one origin (a car's look-ahead): hits[i] is the closest hit of
    // directions[i], the same as raycast would give, found with one broadphase query.
    static void raycastFan(World& world, const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                           std::span<std::optional<RaycastHit>> hits, std::optional<uint32_t> mask = std::nullopt);
    // The bodies whose bounds meet a box (world space), gathered by raycastFan from its own
    // broadphase query: a car looks along its rays and at the space beside them at one price.
    struct NearBodies {
        Vec3 min{0};
        Vec3 max{0};
        std::vector<Rigidbody*> bodies;  // filled in by the query; the caller's own body among them
    };
    static void raycastFan(World& world, const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                           std::span<std::optional<RaycastHit>> hits, NearBodies& near,
                           std::optional<uint32_t> mask = std::nullopt);

    // Every layer but "Ignore Raycast" (layer 2 when the project names no such layer).
    static uint32_t defaultRaycastLayers(const World& world);
    // Bits of the named layers; unknown names add nothing.
    static uint32_t layerMask(const World& world, std::initializer_list<std::string_view> names);

    // Puts an object at a pose at once, its body too (a teleport: velocity kept unless cleared).
    // This is what the runner's `move` command calls.
    static void moveObject(GameObject& object, const Vec3& position, const Quat& rotation, bool clearVelocity = false);
    // Applies transforms moved by code to the physics world now.
    static void syncTransforms(World& world);
    static Vec3 gravity(World& world);
    static void setGravity(World& world, const Vec3& g);
};

}  // namespace pw
