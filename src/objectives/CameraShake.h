#pragma once
// Crash feedback on the view's camera: a short random shake, the 250 penalty on "Score", and in
// career mode a pop-up that rises while the shake lasts and goes a second after it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class CameraShake : public Component {
public:
    Weak<GameObject> scoreDeduction;  // the penalty pop-up, normally hidden
    bool Shaking = false;

    static constexpr int32_t kPenalty = 250;
    static constexpr float kIntensity = 0.3f, kDecay = 0.02f;
    static constexpr float kPopupSpeed = 30.0f;  // units per second, and the drop at the end
    static constexpr float kPopupLinger = 1.0f;

    void Update() override;

    void DoShake();
    void scoreDeductionoff();

    float intensity() const { return intensity_; }

private:
    float intensity_ = 0;
    float decay_ = 0;
    Vec3 originPosition_{0, 0, 0};
    Quat originRotation_{1, 0, 0, 0};
    bool popupMoving_ = false;
};

}  // namespace pw
