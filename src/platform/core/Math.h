#pragma once
// Vectors and rotations. Y up, Z forward, X right; angles in degrees at the API.
// Euler angles (x pitch, y yaw, z roll) apply roll, then pitch, then yaw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline Quat identity() { return Quat(1, 0, 0, 0); }

// yaw * pitch * roll: the roll is applied to a vector first.
Quat fromEuler(const Vec3& degrees);
// Inverse of fromEuler; each angle in [0, 360).
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that looks along forward with the given up.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle between two vectors, degrees in [0, 180].
float angle(const Vec3& a, const Vec3& b);
// Signed angle from a to b around axis, degrees in [-180, 180].
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
float repeat(float t, float length);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
float lerp(float a, float b, float t);
// NaN reads 0: a broken value never reaches a fill, a volume or a lerp.
float clamp01(float v);
bool isFinite(const Vec3& v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat slerp(const Quat& a, const Quat& b, float t);
// Frame-rate independent follow: moves current toward target by 1 - e^(-speed * dt) of the
// gap (chase cameras). A speed of 0 or less arrives at once.
Vec3 smoothTowards(const Vec3& current, const Vec3& target, float speed, float dt);

// A box in world space: its middle, its three unit axes and its half size along them.
struct OrientedBox {
    Vec3 centre{0};
    Vec3 axes[3] = {kRight, kUp, kForward};
    Vec3 half{0};
};
// The box of a given size about a point, turned by a rotation.
OrientedBox orientedBox(const Vec3& centre, const Quat& rotation, const Vec3& size);
// How deep two boxes overlap: the smallest overlap along the separating axes (0 when apart).
float overlapDepth(const OrientedBox& a, const OrientedBox& b);

}  // namespace math
}  // namespace pw
