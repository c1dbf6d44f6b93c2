#pragma once
// One track of a named clip: keyframed local position and rotation of the Animation's own
// object or of a child below it. Several tracks with the same clip name make one clip that
// moves several parts (a helicopter's body and its rotor). Keys are Vec4s, time first:
// positionKeys [t, x, y, z], rotationKeys [t, pitch, yaw, roll] in degrees. Rotations are
// blended as Euler angles, so a key of yaw 360 spins a rotor a whole turn.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class AnimationClip : public Component {
public:
    std::string clip;  // the clip this track belongs to
    std::string path;  // child path from the Animation's object; empty: the object itself
    std::vector<Vec4> positionKeys;
    std::vector<Vec4> rotationKeys;
    bool loop = false;
    // Keys are offsets from the pose the target had when the Animation woke (position added,
    // rotation applied after the rest rotation), so a clip works wherever the object stands.
    bool relative = true;

    // Seconds from the first key time 0 to the last key of either channel.
    float length() const;
    // The track's time for a clip time: wrapped when looping, held at the end otherwise.
    float wrapTime(float clipTime, float clipLength) const;
    bool hasPosition() const { return !positionKeys.empty(); }
    bool hasRotation() const { return !rotationKeys.empty(); }
    // Linear between keys, the first key's value before it and the last one's after it.
    Vec3 samplePosition(float t) const;
    Vec3 sampleRotation(float t) const;
    // Keys in time order (content may list them in any order).
    void sortKeys();
};

}  // namespace pw
