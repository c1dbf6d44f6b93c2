#pragma once
// A blob shadow that follows a point of the player vehicle: flat, turned with the point's
// heading, and sized for the vehicle model chosen in the menu.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class FollowScript : public Component {
public:
    Weak<GameObject> followTransform;  // the point followed; none stops following

    static constexpr int32_t kModels = 8;

    void Update() override;

    // Follows `toFollow` from now on and sizes the shadow for "SelectedVehicle".
    void followObject(GameObject* toFollow, bool isTrailer);

    // Local scale of the shadow for a vehicle model; none for an unknown model.
    static std::optional<Vec3> shadowScale(int32_t vehicleIndex, bool isTrailer);
};

}  // namespace pw
