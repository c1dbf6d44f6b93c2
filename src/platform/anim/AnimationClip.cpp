/*
 * Turns keyframes into a value for any time. Both channels share one sampler that relies on keys
 * in time order, so sortKeys has to run before length or a sample is asked for; Animation does
 * this while binding its tracks.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/reflect/Registry.h"

namespace pw {

namespace {
Vec3 sample(const std::vector<Vec4>& keys, float t) {
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().x) return Vec3(keys.front().y, keys.front().z, keys.front().w);
    // Finds the first key at or after t and blends from the one before it: between keys at 1 s and
    // 3 s, t = 1.5 gives f = 0.25. Two keys at the same time make a jump, with the first used at
    // that moment and the second just after it.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec4& a = keys[i - 1];
        const Vec4& b = keys[i];
        if (t > b.x) continue;
        const float span = b.x - a.x;
        const float f = span > 0 ? (t - a.x) / span : 1.0f;
        return glm::mix(Vec3(a.y, a.z, a.w), Vec3(b.y, b.z, b.w), f);
    }
    return Vec3(keys.back().y, keys.back().z, keys.back().w);
}

float lastTime(const std::vector<Vec4>& keys) { return keys.empty() ? 0.0f : keys.back().x; }

void sortByTime(std::vector<Vec4>& keys) {
    // Stable, so keys with equal times keep their listed order, which decides the direction of a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Vec4& a, const Vec4& b) { return a.x < b.x; });
}
}  // namespace

float AnimationClip::length() const { return std::max({0.0f, lastTime(positionKeys), lastTime(rotationKeys)}); }

float AnimationClip::wrapTime(float clipTime, float clipLength) const {
    // A clip with a single key at time 0 has length 0 and just one pose, so there is nothing to
    // wrap.
    if (clipLength <= 0) return 0;
    return loop ? math::repeat(clipTime, clipLength) : std::min(clipTime, clipLength);
}

Vec3 AnimationClip::samplePosition(float t) const { return sample(positionKeys, t); }
Vec3 AnimationClip::sampleRotation(float t) const { return sample(rotationKeys, t); }

void AnimationClip::sortKeys() {
    sortByTime(positionKeys);
    sortByTime(rotationKeys);
}

}  // namespace pw

using pw::AnimationClip;
PW_REGISTER(AnimationClip) {
    t.field("clip", &AnimationClip::clip)
        .field("path", &AnimationClip::path)
        .field("positionKeys", &AnimationClip::positionKeys)
        .field("rotationKeys", &AnimationClip::rotationKeys)
        .field("loop", &AnimationClip::loop)
        .field("relative", &AnimationClip::relative);
}
