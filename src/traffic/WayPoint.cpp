#include "traffic/WayPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(WayPoint) {
    t.field("next", &WayPoint::next).field("isStart", &WayPoint::isStart);
}

namespace {
// The start node is shared by every node of a world, not by every world in the process.
struct WayPointStart : WorldSystem {
    explicit WayPointStart(World&) {}
    Weak<WayPoint> start;
};
}  // namespace

Weak<WayPoint> WayPoint::start() const {
    return world()->system<WayPointStart>().start;
}

void WayPoint::Awake() {
    if (!next) Log::warning("This waypoint is not connected,you need to set the next waypoint!", &gameObject());
    if (isStart) world()->system<WayPointStart>().start = this;
}

Vec3 WayPoint::CalculateTargetPosition(const Vec3& position) const {
    const Vec3 here = transform().position();
    if (glm::length(here - position) >= kLookAhead) return here;
    const WayPoint* n = next.get();
    return n ? n->transform().position() : here;
}

}  // namespace pw
