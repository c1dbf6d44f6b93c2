#pragma once
// A trigger volume that lowers the car kit's chase camera: anything entering it (traffic too)
// sets the camera manager's height to 2.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class CarCameraManager;

class CameraChange : public Component {
public:
    Weak<CarCameraManager> camScript;

    static constexpr float kHeight = 2.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
