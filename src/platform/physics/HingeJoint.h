#pragma once
// A hinge between the body this component belongs to (the nearest Rigidbody on its object or
// above) and `connectedBody`, or the world when that is none. The hinge turns about `axis`
// through `anchor`, both in this object's frame; the other side's anchor is taken from where
// the two bodies stand when the hinge is first built, and kept from then on. When the connected
// body is removed the hinge breaks: it stays out of the world until it is given a body again.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Rigidbody;
struct JointRecord;

class HingeJoint : public Component {
public:
    Weak<Rigidbody> connectedBody;  // none: hinged to the world
    Vec3 anchor{0, 0, 0};           // pivot in this object's frame
    Vec3 axis{0, 1, 0};             // hinge axis in this object's frame
    bool useLimits = false;
    float minAngle = -90.0f, maxAngle = 90.0f;  // degrees, when useLimits
    bool enableCollision = false;               // the two hinged bodies may collide

    HingeJoint() = default;
    HingeJoint(const HingeJoint& other);
    ~HingeJoint() override;

    // The hinge stands in the physics world (both bodies are there).
    bool isBuilt() const;
    // Current angle about the axis, degrees; 0 where the hinge was built.
    float angle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class JointSolver;
    JointRecord* record_ = nullptr;
};

}  // namespace pw
