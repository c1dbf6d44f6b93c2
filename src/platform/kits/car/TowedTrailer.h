#pragma once
// A trailer (or a car carried on one) built into its truck's template as a child, so that one
// copy spawns the whole rig. When it starts it leaves the truck's hierarchy, keeping its place,
// so that its own body moves on its own: a trailer then hangs on its HingeJoint and is towed,
// a carried car rests on the deck and can slide off. A hinge with no other body is given the
// body it was built under.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class HingeJoint;

class TowedTrailer : public Component {
public:
    Weak<GameObject> towedBy;  // the truck it was built under; filled at start
    float hitchAngle = 0;      // degrees the trailer stands turned against the truck, from its hinge

    void Start() override;
    void Update() override;

private:
    Weak<HingeJoint> hitch_;
};

}  // namespace pw
