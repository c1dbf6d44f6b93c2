#pragma once
// The motorbike kit's rider: sits on the bike, comes off in a crash and gets back on after
// RestTime. All riders of a world share one crash counter, set to 0 whenever a rider wakes
// (every spawn). The level's crash allowance and the reset it hands crashes to are found by
// type (CrashAllowance, VehicleResetter), so the kit never names game classes.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class AudioSource;
class CrashAllowance;
class MotorbikeController;
class VehicleResetter;
class World;

class MotorbikeRider : public Component {
public:
    bool attached = true;
    float RestTime = 3;              // seconds the rider lies before getting back on
    float timer = 0;                 // remaining rest time
    Weak<Component> gameController;  // implements CrashAllowance
    Weak<Component> resetScript;     // implements VehicleResetter
    Weak<AudioSource> crashSound;
    Weak<GameObject> player;      // the rider's body
    Weak<GameObject> eventPoint;  // in front of the rider, where a crash probe starts
    Weak<MotorbikeController> controller;

    static int32_t crashesCount(World& world);
    static void setCrashesCount(World& world, int32_t count);

    void Awake() override;

    // Comes off the bike and lies where it fell; reattach puts the body back as it sat.
    void detach();
    void reattach();

    std::optional<int32_t> crashesThreshold() const;
    // False when no reset is known.
    bool requestReset() const;

private:
    Vec3 seatPosition_{0, 0, 0};
    Quat seatRotation_{1, 0, 0, 0};
};

}  // namespace pw
