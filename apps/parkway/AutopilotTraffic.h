#pragma once
// What the autopilot sees of the traffic, as a careful rider does: the nearest car or red
// barrier ahead in its lane, and whether the other lane is clear for long enough to pass.
#include <optional>

#include "platform/core/Math.h"

namespace pw {
class World;
class GameObject;
}  // namespace pw

namespace pw::runner {

struct Ahead {
    float distance = 0;         // from the vehicle's root to the obstacle's near side
    float speed = 0;            // its speed along our heading; below 0 it comes toward us
    bool signal = false;        // a red barrier (tag "obs"): stop short of it
    GameObject* car = nullptr;  // the car's root, when it is a car
};

// Three rays a little apart along fwd at about a rider's chest height, against the "Traffic"
// layer only (so never the vehicle itself), up to range.
std::optional<Ahead> lookAhead(World& world, const Vec3& pos, const Vec3& fwd, float range);

// No traffic car lies in the band [leftOf, rightOf] to the side of the road's middle line
// (through `middle` along dir; offsets positive to the right) from `behind` back to `ahead` in
// front of pos, other than `except`. A car coming toward us counts from further off: it closes
// the gap while we pass.
bool laneClear(World& world, const Vec3& pos, const Vec3& middle, const Vec3& dir, float leftOf, float rightOf,
               float behind, float ahead, float ourSpeed, const GameObject* except);

// The line from `start` along dir for `length`, `offset` to its right (negative: left), stays at
// least `margin` inside the level's road pieces (its mini-map's), looked at every few metres.
// True where the level maps no roads.
bool onRoad(World& world, const Vec3& start, const Vec3& dir, float offset, float length, float margin);

// The scene has traffic cars (objects tagged "traffic" with a body).
bool hasTraffic(World& world);

// The speed of the root object of a car (its body's velocity).
Vec3 carVelocity(const GameObject& car);

}  // namespace pw::runner
