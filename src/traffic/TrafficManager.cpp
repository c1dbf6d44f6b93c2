#include "traffic/TrafficManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/reflect/Registry.h"
#include "traffic/TrafficPaths.h"

namespace pw {

PW_REGISTER(TrafficManager) {
    t.field("_TrafficPaths", &TrafficManager::_TrafficPaths);
}

void TrafficManager::Start() {
    for (const auto& path : _TrafficPaths) StartCoroutine(GenratePaths(path));
}

Routine TrafficManager::GenratePaths(Weak<TrafficPaths> path) {
    const size_t count = path ? path->TrafficCars.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        TrafficPaths* p = path.get();
        if (!p) co_return;
        if (GameObject* car = i < p->TrafficCars.size() ? p->TrafficCars[i].get() : nullptr) GenerateCars(*p, *car);
        co_await WaitSeconds(p->Delay);
    }
}

void TrafficManager::GenerateCars(TrafficPaths& path, GameObject& car) {
    // The container goes into the template itself, right before the copy: a template shared by
    // several paths still gives copies that follow the path that released them.
    if (AICarDriver* driver = car.getComponentInChildren<AICarDriver>(true)) driver->waypointContainer = path.TrafficPath;
    const GameObject* start = path.PathStartPos.get();
    if (!start) return;
    world()->instantiate(car, start->transform().position(), start->transform().rotation());
}

}  // namespace pw
