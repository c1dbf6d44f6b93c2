/*
 * Implements the rotation, angle, easing and box helpers on top of glm, converting between the
 * degrees of the interface and glm's radians. Most functions settle degenerate input, such as
 * zero-length vectors or values rounded just out of range, before dividing or calling an inverse
 * trigonometric function. Nothing here keeps state between calls.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace pw::math {

Quat fromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return glm::normalize(qy * qx * qz);
}

float wrapDegrees(float deg) {
    // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative value plus 360 rounds to exactly 360 in float, which lies outside the range.
    if (w >= 360.0f) w -= 360.0f;
    // Values a hair below zero wrap to 360 - epsilon; snap them to 0.
    if (360.0f - w < 1e-4f) w = 0.0f;
    return w;
}

Vec3 toEuler(const Quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin(pitch).
    const float r12 = m[2][1];
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees both arguments of each atan2 shrink towards 0 and the angles turn
    // to noise. The limit is reached at about 89.7 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
        z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);  // -R(2,0), R(0,0)
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up at its default and forward straight up, the first cross product is zero. This one
    // gives right = -X, and the up axis then comes out as +Z.
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);  // forward parallel to up
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-8f || lb < 1e-8f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float u = angle(a, b);
    // Parallel and opposite vectors have a zero cross product and keep the positive sign, so
    // opposite ones give +180.
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -u : u;
}

// floor rounds down for negative t too: repeat(-1, 3) is -1 + 3 = 2. The clamp catches rounding at
// the ends; length must be above 0.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// std::clamp would let NaN through, because every comparison with it is false.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Returning the target itself prevents overshoot, and the length test keeps the division below
    // away from zero.
    if (len <= maxDelta || len < 1e-8f) return target;
    return current + d / len * maxDelta;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Vec3 smoothTowards(const Vec3& current, const Vec3& target, float speed, float dt) {
    if (speed <= 0) return target;
    // The remaining gap shrinks by a factor e^(-speed * dt), so two steps of dt / 2 land where one
    // of dt does. Speed 5 and dt 0.1 close about 39% of the gap.
    return current + (target - current) * (1.0f - std::exp(-speed * dt));
}

OrientedBox orientedBox(const Vec3& centre, const Quat& rotation, const Vec3& size) {
    return {centre, {rotation * kRight, rotation * kUp, rotation * kForward}, 0.5f * size};
}

// Separating axis test over the three axes of each box and up to nine cross products of their
// edges. Two aligned unit cubes 0.8 apart along X overlap by 1 - 0.8 = 0.2 there and by 1 along Y
// and Z, so the depth is 0.2.
float overlapDepth(const OrientedBox& a, const OrientedBox& b) {
    std::vector<Vec3> axes(std::begin(a.axes), std::end(a.axes));
    axes.insert(axes.end(), std::begin(b.axes), std::end(b.axes));
    for (const Vec3& x : a.axes)
        for (const Vec3& y : b.axes) {
            const Vec3 c = glm::cross(x, y);
            // Parallel edges give a near-zero product that cannot be normalised and adds no new
            // direction.
            if (glm::dot(c, c) > 1e-6f) axes.push_back(glm::normalize(c));
        }
    const Vec3 d = b.centre - a.centre;
    float depth = 1e9f;
    for (const Vec3& axis : axes) {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        const float overlap = ra + rb - std::abs(glm::dot(d, axis));
        // One axis with a gap proves the boxes apart, and boxes that merely touch count as apart
        // too.
        if (overlap <= 0) return 0;
        depth = std::min(depth, overlap);
    }
    return depth;
}

}  // namespace pw::math
