#pragma once
// A node of a one-way waypoint chain. A driver walking the chain asks the node it heads for where
// to steer: the node itself until it is within 6 units, then the next one.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class WayPoint : public Component {
public:
    Weak<WayPoint> next;
    bool isStart = false;

    static constexpr float kLookAhead = 6;

    // The chain's start node in this world: the last node marked isStart to wake.
    Weak<WayPoint> start() const;

    void Awake() override;

    Vec3 CalculateTargetPosition(const Vec3& position) const;
};

}  // namespace pw
