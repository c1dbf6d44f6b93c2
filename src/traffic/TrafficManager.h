#pragma once
// Fills the roads at run time: each path releases its car templates one after another from its
// start point, Delay seconds apart, each path on its own clock. The manager does not track the
// cars it makes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class TrafficPaths;

class TrafficManager : public Component {
public:
    std::vector<Weak<TrafficPaths>> _TrafficPaths;

    void Start() override;

    Routine GenratePaths(Weak<TrafficPaths> path);
    void GenerateCars(TrafficPaths& path, GameObject& car);
};

}  // namespace pw
