#pragma once
// Headings on the ground, as the autopilot and the chaos player steer by them.
#include <cmath>

#include "platform/core/Math.h"

namespace pw::runner {

inline Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Degrees clockwise from +Z seen from above.
inline float yawOf(const Vec3& d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

// Into [-180, 180).
inline float wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

}  // namespace pw::runner
