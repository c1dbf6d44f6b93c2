#pragma once
// Crash feedback on the view's camera: a short random shake, the 250 penalty on "Score", and in
// career mode a pop-up that rises while the shake lasts and goes a second after it. With
// riderCrashes it also shakes for every crash of the level's motorbike rider, wherever the bike
// hit, unless a crash binding of the level (a barrier's contact) already shook for it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class MotorbikeRider;

class CameraShake : public Component {
public:
    Weak<GameObject> scoreDeduction;  // the penalty pop-up, normally hidden
    bool Shaking = false;
    bool riderCrashes = true;

    static constexpr int32_t kPenalty = 250;
    static constexpr float kIntensity = 0.3f, kDecay = 0.02f;
    static constexpr float kPopupSpeed = 30.0f;  // units per second, and the drop at the end
    static constexpr float kPopupLinger = 1.0f;
    // A rider's crash waits this long (game time) for the level's own crash bindings: the bike
    // reaches the barrier it saw a moment after the probe.
    static constexpr float kContactWindow = 0.25f;
    static constexpr double kLookInterval = 1.0;  // seconds between looks for the rider

    void Update() override;
    void OnDestroy() override;

    void DoShake();
    void scoreDeductionoff();

    float intensity() const { return intensity_; }

private:
    float intensity_ = 0;
    float decay_ = 0;
    Vec3 originPosition_{0, 0, 0};
    Quat originRotation_{1, 0, 0, 0};
    bool popupMoving_ = false;

    void watchRider();
    void riderCrashed();
    Weak<MotorbikeRider> rider_;
    uint64_t crashHandler_ = 0;
    bool crashPending_ = false;
    double crashAt_ = 0;
    double nextLook_ = 0;
    uint64_t shakes_ = 0, shakesAtCrash_ = 0;
};

}  // namespace pw
