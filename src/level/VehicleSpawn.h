#pragma once
// The vehicle spawn both level controllers share: a copy of the chosen template at the start
// point. A stale or edited store must not take the level down: an index the list does not hold
// spawns nothing and the log says why.
#include <cstdint>
#include <vector>

#include "platform/core/Weak.h"

namespace pw {

class Component;
class GameObject;

// The spawned vehicle, or nullptr when templates has no entry index.
GameObject* spawnVehicle(Component& owner, const std::vector<Weak<GameObject>>& templates, int32_t index,
                         const GameObject* start);

}  // namespace pw
