/*
 * Keeps a flat shadow under a vehicle. followObject sets the target and picks the scale once from
 * a table, then Update copies the target's position and heading every frame.
 */
#include "camera/FollowScript.h"

#include <array>

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(FollowScript) {
    t.field("followTransform", &FollowScript::followTransform);
}

namespace {
// x along the vehicle, y the thickness, z across it.
struct ShadowSize {
    Vec3 truck, trailer;
};
constexpr float kThin = 0.000001f, kThinner = 0.0000001f;
// Rows are indexed by the stored vehicle number, so their order matters: index 1 gives a truck
// length of 7 and a trailer length of 15.
const std::array<ShadowSize, FollowScript::kModels> kSizes{{
    {{10, kThin, 4.4f}, {10, kThin, 4.4f}},
    {{7, kThin, 4}, {15, kThin, 4}},
    {{15, kThinner, 5.5f}, {10, kThinner, 4}},
    {{8.5f, kThin, 3.5f}, {8.5f, kThin, 3.5f}},
    {{11.5f, kThin, 5.5f}, {11.5f, kThin, 5.5f}},
    {{10, kThinner, 5}, {10, kThinner, 5}},
    {{9, kThin, 4}, {9, kThin, 4}},
    {{9, kThin, 4}, {9, kThin, 4}},
}};
}  // namespace

std::optional<Vec3> FollowScript::shadowScale(int32_t vehicleIndex, bool isTrailer) {
    if (vehicleIndex < 0 || vehicleIndex >= kModels) return std::nullopt;
    const ShadowSize& s = kSizes[static_cast<size_t>(vehicleIndex)];
    return isTrailer ? s.trailer : s.truck;
}

// An index outside the table keeps the old scale, but the target is still followed.
void FollowScript::followObject(GameObject* toFollow, bool isTrailer) {
    followTransform = toFollow;
    const int32_t model = world()->prefs().getInt(PrefKeys::kSelectedVehicle);
    if (const auto scale = shadowScale(model, isTrailer))
        transform().setLocalScale(*scale);
    else
        Log::info("Error", &gameObject());
}

// Pitch and roll are dropped, so the shadow stays level; a heading of 30 becomes 120.
void FollowScript::Update() {
    GameObject* point = followTransform.get();
    if (!point) return;
    const Transform& p = point->transform();
    // A quarter turn lays the shadow's x axis along the vehicle.
    transform().setPositionAndRotation(p.position(), math::fromEuler({0, p.eulerAngles().y + 90.0f, 0}));
}

}  // namespace pw
