#pragma once
// Puts the player vehicle back on the road at the nearest reset point: on key F, when its own
// object touches a "FallDetector" collider, from a reset zone (ResetBike) and from the
// motorbike's crash recovery. The reset points are the direct children of resetParent.
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/kits/motorbike/VehicleResetter.h"

namespace pw {

class Rigidbody;

class carReset : public Component, public VehicleResetter {
public:
    Weak<GameObject> closestTransform;  // the point the last reset chose
    Weak<GameObject> car;               // the player vehicle, found 2 s after start
    Weak<Rigidbody> vehicleBody;
    Weak<GameObject> resetParent;
    std::vector<Weak<GameObject>> resetArray;

    static constexpr float kFindPlayerDelay = 2.0f;
    static constexpr float kFarAway = 1e10f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void playerInitiation();
    void ResetCar();

    void resetVehicle() override { ResetCar(); }

    // Index of the point nearest to p; on equal distances the earlier one. None when empty.
    static std::optional<size_t> nearestPoint(std::span<const Vec3> points, const Vec3& p);
};

}  // namespace pw
