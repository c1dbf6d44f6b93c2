#pragma once
// Internal: conversions between our GLM types and Bullet's. Only physics sources include this.
#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"

namespace pw {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}
inline Vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toGlm(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace pw
