/*
 * Turns a template index into a vehicle in the world: it looks the template up, then instantiates
 * it with the pose of the start point.
 */
#include "level/VehicleSpawn.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {

GameObject* spawnVehicle(Component& owner, const std::vector<Weak<GameObject>>& templates, int32_t index,
                         const GameObject* start) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. An entry
    // whose reference is empty counts as missing too.
    const GameObject* model =
        index >= 0 && static_cast<size_t>(index) < templates.size() ? templates[static_cast<size_t>(index)].get() : nullptr;
    if (!model) {
        Log::error("instPlayer: no vehicle template " + std::to_string(index) + " in truckArray", &owner.gameObject());
        return nullptr;
    }
    if (!start) Log::warning("instPlayer: instPoint is not set; the vehicle starts at the origin", &owner.gameObject());
    return &owner.world()->instantiate(*model, start ? start->transform().position() : Vec3{0, 0, 0},
                                       start ? start->transform().rotation() : math::identity());
}

}  // namespace pw
