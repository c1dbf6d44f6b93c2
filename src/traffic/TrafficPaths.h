#pragma once
// One traffic path: a route, the car templates released on it, where they appear and how far
// apart in time. Kept on its own scene object (usually a child of the TrafficManager's) so a
// designer edits each path as one record.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class TrafficPaths : public Component {
public:
    Weak<GameObject> TrafficPath;               // route container: every object below it is a waypoint
    std::vector<Weak<GameObject>> TrafficCars;  // templates, released in order, once each
    Weak<GameObject> PathStartPos;              // spawn pose of every car of the path
    float Delay = 0;                            // seconds after each release
};

}  // namespace pw
