#pragma once
// The motorbike kit's rider: sits on the bike, comes off in a crash and gets back on after
// RestTime. All riders of a world share one crash counter, set to 0 whenever a rider wakes
// (every spawn). The level's crash allowance and the reset it hands crashes to are found by
// type (CrashAllowance, VehicleResetter), so the kit never names game classes.
//
// Every frame a 1-unit probe from eventPoint looks for something in front (a little downward
// while airborne); a hit above kCrashSpeed throws the rider off. Off the bike the rider's body
// (player) is a body of its own: its Rigidbody and colliders, disabled while seated, take over
// from the seated pose and it falls limp.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/kits/KitEvent.h"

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

    // A crash begins: the probe hit something at speed while the bike was not crashed yet.
    KitEvent<> onCrash;

    static int32_t crashesCount(World& world);
    static void setCrashesCount(World& world, int32_t count);

    static constexpr float kCrashSpeed = 50;  // speed figure a hit must exceed
    static constexpr float kProbeLength = 1;
    static constexpr Vec3 kAirborneProbe{0, -0.25f, 1};  // eventPoint's local axes

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Comes off the bike and lies where it fell; reattach puts the body back as it sat.
    void detach();
    void reattach();

    std::optional<int32_t> crashesThreshold() const;
    // False when no reset is known.
    bool requestReset() const;

    // The crash probe of this frame: something within kProbeLength ahead of eventPoint.
    bool probeHits() const;
    bool limp() const { return limp_; }

private:
    void goLimp();
    void sitUp();

    bool limp_ = false;
    bool spentTold_ = false;  // the allowance heard of this crash being one too many
    Weak<GameObject> seat_;   // the body's parent while seated
    Vec3 seatPosition_{0, 0, 0};
    Quat seatRotation_{1, 0, 0, 0};
};

}  // namespace pw
